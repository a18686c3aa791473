// The game's log file: one per run with the last three kept, a size cap, repeats said once, and writes
// that fail without taking the game down.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests run side by side in separate processes do
        // not write over each other's game.log.
        dir = fs::path(::testing::TempDir()) / ("log-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by a run cut off before TearDown would be taken for this run's, so the folder
        // starts empty.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> Lines(const fs::path& file) const {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string path() const { return (dir / "game.log").string(); }
    fs::path dir;
};

TEST_F(LogFile, EachRunHasItsOwnFileAndTheLastThreeAreKept) {
    for (int run = 1; run <= 5; ++run) {
        engine::FileSink::Rotate(path());
        // The sink is a temporary, gone at the end of the statement, so its file is closed before
        // the next Rotate moves it. Run 1 passes through .1, .2 and .3 and drops out when run 5
        // rotates.
        engine::FileSink(path()).Write("run " + std::to_string(run));
    }
    EXPECT_EQ(Lines(path()), std::vector<std::string>{"run 5"});
    EXPECT_EQ(Lines(path() + ".1"), std::vector<std::string>{"run 4"});
    EXPECT_EQ(Lines(path() + ".2"), std::vector<std::string>{"run 3"});
    EXPECT_EQ(Lines(path() + ".3"), std::vector<std::string>{"run 2"});
    EXPECT_FALSE(fs::exists(path() + ".4"));
}

TEST_F(LogFile, PastItsCapOneLineSaysTheRestIsLeftOut) {
    {
        engine::FileSink sink(path(), 100);
        for (int i = 0; i < 50; ++i) sink.Write("line " + std::to_string(i + 10));  // 8 bytes each
    }
    const auto lines = Lines(path());
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[11], "line 21");
    EXPECT_EQ(lines[12], "Log: this file reached its limit of 100 bytes; the lines after this one are left out");
    EXPECT_LT(fs::file_size(path()), 200u);
}

TEST_F(LogFile, ALineRepeatedIsWrittenOnceWithItsCount) {
    {
        engine::FileSink sink(path());
        // A line is a repeat only of the one just before it, so the last line is written in full
        // again. The count comes out when a different line arrives.
        for (const char* line : {"Ads: connecting", "Ads: connecting", "Ads: connecting", "Saved", "Saved", "Ads: connecting"})
            sink.Write(line);
    }
    EXPECT_EQ(Lines(path()), (std::vector<std::string>{"Ads: connecting", "(the line above came 2 more times)", "Saved",
                                                       "(the line above came 1 more time)", "Ads: connecting"}));
}

TEST_F(LogFile, AWriteThatFailsEndsTheFileQuietly) {
    engine::FileSink sink("/dev/full");
    if (!sink.IsOpen()) GTEST_SKIP() << "no /dev/full here";
    // The device opens but refuses what is written, for lack of space. Buffering can hide that
    // from the first writes, so the loop sends 8890 bytes.
    for (int i = 0; i < 1000; ++i) sink.Write("line " + std::to_string(i));
    EXPECT_FALSE(sink.IsOpen());
}

} // namespace

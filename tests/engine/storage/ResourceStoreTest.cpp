#include "engine/storage/ResourceStore.h"
#include "engine/storage/WholeFile.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using engine::ResourceStore;
using storage_test::ScratchDir;
using storage_test::WriteBytes;

namespace {

class ResourceStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.File("Resources/Rooms"));
        WriteBytes(dir.File("Resources/Rooms/Gym.json"), "gym json");
        WriteBytes(dir.File("Resources/Rooms/Gym.txt"), "gym text");
        WriteBytes(dir.File("Resources/Notes.txt"), "notes text");
        WriteBytes(dir.File("Resources/Readme.md"), "readme");
        WriteBytes(dir.File("Resources/Empty.json"), "");
        WriteBytes(dir.File("secret.json"), "outside");
    }

    ScratchDir dir;
    ResourceStore store{dir.File("Resources")};
};

TEST_F(ResourceStoreTest, FindsTheFileByExtensionOrder) {
    struct Case {
        const char* path;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Rooms/Gym", "gym json"}, // .json wins over .txt
        {"Notes", "notes text"},
        {"Readme.md", "readme"},
        {"Rooms/Gym.txt", "gym text"},
        {"Empty", ""},
        {"Rooms/Missing", std::nullopt},
        {"Rooms", std::nullopt}, // a directory is not a resource
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(store.LoadText(c.path), c.expected);
    }
}

TEST_F(ResourceStoreTest, RefusesPathsThatLeaveTheResources) {
    const std::string absolute = dir.File("secret");
    for (const char* path : {"../secret", "Rooms/../../secret", "..", "Rooms/..", "/etc/hostname", absolute.c_str()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(store.LoadText(path), std::nullopt);
    }
}

TEST_F(ResourceStoreTest, DescribeNamesTheFileTheResourceComesFrom) {
    EXPECT_EQ(store.Describe("Notes"), dir.File("Resources/Notes.txt"));
    EXPECT_EQ(store.Describe("Rooms/Missing"), dir.File("Resources/Rooms/Missing.json"));
    EXPECT_NE(store.Describe("../secret").find("refused"), std::string::npos);
}

// The start reads its data files in one go, trusting the size the file gives only as a first guess.
TEST(ReadWholeFile, ReadsEveryByteWhateverSizeTheFileGives) {
    ScratchDir dir;
    std::string big;
    for (int i = 0; big.size() < 100000; ++i) big += std::to_string(i) + (i % 7 ? " " : std::string(1, '\0'));
    WriteBytes(dir.File("big.json"), big);
    WriteBytes(dir.File("empty.json"), "");
    EXPECT_EQ(engine::ReadWholeFile(dir.File("big.json")), big);
    EXPECT_EQ(engine::ReadWholeFile(dir.File("empty.json")), "");
    EXPECT_EQ(engine::ReadWholeFile(dir.File("missing.json")), std::nullopt);
    EXPECT_EQ(engine::ReadWholeFile(dir.Path()), "");  // a folder opens, and reads as empty, as a stream does
    // A file that says it is empty but is not (the kernel's own files are like that).
    const auto status = engine::ReadWholeFile("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("VmRSS"), std::string::npos);
}

} // namespace

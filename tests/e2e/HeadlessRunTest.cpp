// Whole runs of the real binary, headless, through its command line.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunFolder.h"
#include "engine/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

class HeadlessRun : public test::RunFolder {
protected:
    nlohmann::json Dump() const { return nlohmann::json::parse(Read("dump.json")); }

    // Runs the game and gives its exit code; stderr goes to err.txt.
    int Run(const std::string& args) const {
        const std::string cmd = std::string(TS_GAME_BINARY) + " --headless --save " + Path("save.db") + " --log " +
                                Path("game.log") + " --dump-state " + Path("dump.json") + " " + args + " 2>" +
                                Path("err.txt");
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

};

TEST_F(HeadlessRun, DebugKeysEarnAudienceThatTheNextRunStartsFrom) {
    Write("keys.txt", "# three presses of the audience key\n100 key 3\n200 key 3\n300 key 3\n");
    ASSERT_EQ(Run("--frames 600 --input " + Path("keys.txt")), 0) << Read("err.txt");
    auto dump = Dump();
    EXPECT_EQ(dump["wallet"]["audience"], 30000.0);
    EXPECT_EQ(dump["wallet"]["money"], 1000.0);
    ASSERT_EQ(dump["rooms"].size(), 6u);
    // A fresh studio: only the gym the tutorial needs stands open, at its first level.
    for (const auto& room : dump["rooms"]) {
        EXPECT_EQ(room["purchased"], room["type"] == "gym") << room["type"];
        EXPECT_EQ(room["level"], 0);
    }

    // Long enough for the equipment to bind and add its revenue to the rooms again.
    ASSERT_EQ(Run("--frames 120"), 0) << Read("err.txt");
    const auto next = Dump();
    EXPECT_EQ(next["wallet"]["audience"], 30000.0);
    EXPECT_EQ(next["wallet"]["money"], 1000.0);
    EXPECT_EQ(next["rooms"], dump["rooms"]);
}

TEST_F(HeadlessRun, ScriptedQuitSavesAndEndsTheRun) {
    Write("quit.txt", "5 key 2\n10 quit\n");
    ASSERT_EQ(Run("--frames 100000 --input " + Path("quit.txt")), 0);
    EXPECT_EQ(Dump()["wallet"]["money"], 11000.0);
}

// Every signal that asks politely (Ctrl+C, a shutdown, a closed terminal, Ctrl+\\) quits as the player would.
TEST_F(HeadlessRun, QuitSignalsSaveTheSession) {
    // The pause saves 11000; what the signal must save is the 21000 after it.
    Write("keys.txt", "2 key 2\n3 pause\n4 resume\n5 key 2\n");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(Path("save.db"));
        fs::remove(Path("dump.json"));
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string save = Path("save.db"), dump = Path("dump.json"), log = Path("game.log"),
                              input = Path("keys.txt");
            execl(TS_GAME_BINARY, TS_GAME_BINARY, "--headless", "--save", save.c_str(), "--dump-state", dump.c_str(),
                  "--log", log.c_str(), "--input", input.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The run is paced in real time without --frames: wait for the pause's save, then a moment more.
        for (int i = 0; i < 1000; ++i) {
            if (fs::exists(Path("save.db")) &&
                engine::PreferenceStore::Open(Path("save.db"), nullptr).GetString("CurrentCountMoney") == "11000")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(Dump()["wallet"]["money"], 21000.0);
        EXPECT_EQ(engine::PreferenceStore::Open(Path("save.db"), nullptr).GetString("CurrentCountMoney"), "21000");
    }
}

TEST_F(HeadlessRun, BrokenTableStopsTheStartWithoutTouchingTheSave) {
    ASSERT_EQ(Run("--frames 10 --input /dev/null"), 0);
    const auto saved = fs::file_size(Path("save.db"));
    fs::copy(fs::path(TS_DATA_DIR), dir / "data", fs::copy_options::recursive);
    Write("data/Resources/Rooms/Gym.json", R"([{"cost": "a lot"}])");
    EXPECT_EQ(Run("--frames 10 --data " + Path("data")), 3);
    const std::string err = Read("err.txt");
    EXPECT_NE(err.find("Rooms/Gym"), std::string::npos) << err;
    EXPECT_NE(err.find("row 0"), std::string::npos) << err;
    EXPECT_NE(err.find("cost"), std::string::npos) << err;
    EXPECT_EQ(fs::file_size(Path("save.db")), saved);
}

TEST_F(HeadlessRun, BadCommandLinesAndScriptsAreRefusedByName) {
    Write("bad.txt", "10 key 2\n11 jump\n");
    struct Case {
        std::string args;
        std::string said;
    };
    const Case cases[] = {
        {"--frames many", "--frames"},
        {"--frames 20 --input " + Path("bad.txt"), "line 2"},
        // An empty path would otherwise be the player's own save, log or events file.
        {"--frames 1 --save ''", "--save: the value is empty"},
        {"--frames 1 --log ''", "--log: the value is empty"},
        {"--frames 1 --events ''", "--events: the value is empty"},
        {"--frames 1 --input ''", "--input: the value is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_NE(Read("err.txt").find(c.said), std::string::npos) << Read("err.txt");
    }
}

TEST_F(HeadlessRun, ATapOnNothingStopsTheRunByLineAndKeepsWhatWasEarned) {
    Write("taps.txt", "3 key 2\n20 tap @No/Such/Button\n");
    EXPECT_EQ(Run("--frames 100 --input " + Path("taps.txt")), 2);
    EXPECT_NE(Read("err.txt").find("line 2: cannot tap @No/Such/Button: no object has that path"), std::string::npos)
        << Read("err.txt");
    EXPECT_EQ(Dump()["wallet"]["money"], 11000.0);
    ASSERT_EQ(Run("--frames 1"), 0);
    EXPECT_EQ(Dump()["wallet"]["money"], 11000.0);
}

TEST_F(HeadlessRun, LoadsNoWindowSoundOrGraphicsLibrary) {
    // The dynamic loader lists every library it opens, dlopen's too.
    const std::string cmd = "LD_DEBUG=libs " + std::string(TS_GAME_BINARY) + " --headless --frames 1 --save " +
                            Path("save.db") + " --log " + Path("game.log") + " 2>" + Path("libs.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string libs = Read("libs.txt");
    ASSERT_NE(libs.find("libsqlite3"), std::string::npos) << "no list of libraries: " << libs.substr(0, 500);
    for (const char* name : {"libSDL2", "libtalent-studio-window", "libGL", "libEGL", "libepoxy", "libpulse", "libX11",
                             "libwayland", "libasound"})
        EXPECT_EQ(libs.find(name), std::string::npos) << name;
}

} // namespace

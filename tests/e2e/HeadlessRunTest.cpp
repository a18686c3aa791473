// Whole runs of the real binary, headless, through its command line.
#include <signal.h>
#include <sys/resource.h>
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

// Each case a command line, and a script when it has one; each is refused with exit 2 and says why.
TEST_F(HeadlessRun, BadCommandLinesAndScriptsAreRefusedByName) {
    struct Case {
        std::string args;
        std::string script;  // written to script.txt, which --input names
        std::string said;
    };
    fs::create_directories(dir / "folder");
    const Case cases[] = {
        {"--frames many", "", "--frames"},
        {"--frames 20", "10 key 2\n11 jump\n", "line 2"},
        // An empty path would otherwise be the player's own save, log or events file.
        {"--frames 1 --save ''", "", "--save: the value is empty"},
        {"--frames 1 --log ''", "", "--log: the value is empty"},
        {"--frames 1 --events ''", "", "--events: the value is empty"},
        {"--frames 1 --input ''", "", "--input: the value is empty"},
        {"--frames 1 --input " + Path("folder"), "", "is a folder, not a script"},
        {"--frames 1 --dump-state " + Path("nowhere/dump.json"), "", "there is no folder " + Path("nowhere")},
        // What no run reaches would pass without a word (a script cut short by --frames is fine).
        {"--frames 100", "99999999999999 key 2\n", "line 1: frame 99999999999999 is past what any run reaches"},
        {"--frames 100", "5 drag 10 10 20 20 99999999999999\n", "line 1: a gesture of 99999999999999 frames"},
        {"--frames 100", "5 key 2\n6 tap 5000 10\n", "line 2: the point 5000 10 is off the screen of 1080 x 1920"},
        {"--frames 100", "5 drag 10 10 10 -20 5\n", "line 1: the point 10 -20 is off the screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + " with " + c.script);
        fs::remove(Path("script.txt"));
        if (!c.script.empty()) Write("script.txt", c.script);
        EXPECT_EQ(Run(c.args + (c.script.empty() ? "" : " --input " + Path("script.txt"))), 2);
        EXPECT_NE(Read("err.txt").find(c.said), std::string::npos) << Read("err.txt");
    }
    EXPECT_FALSE(fs::exists(Path("nowhere")));
}

// A file-size limit (ulimit -f) once killed the game at its first log line past it, session and all.
TEST_F(HeadlessRun, AFileSizeLimitEndsNoRun) {
    Write("keys.txt", "2 key 2\n");
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit limit{1, 1};
        setrlimit(RLIMIT_FSIZE, &limit);
        dup2(err[1], STDERR_FILENO);
        const std::string save = Path("save.db"), log = Path("game.log"), input = Path("keys.txt");
        execl(TS_GAME_BINARY, TS_GAME_BINARY, "--headless", "--frames", "60", "--save", save.c_str(), "--log", log.c_str(),
              "--input", input.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    // The save was tried, and said why it failed.
    EXPECT_NE(said.find("save file " + Path("save.db")), std::string::npos) << said;
}

// Without a data folder in the environment the save lands in the working folder, and the player is told.
TEST_F(HeadlessRun, WithoutAHomeTheRunSaysWhereTheSaveIs) {
    const std::string cmd = "cd " + dir.string() + " && env -u XDG_DATA_HOME -u HOME " + TS_GAME_BINARY +
                            " --headless --frames 1 2>" + Path("err.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Read("err.txt");
    EXPECT_NE(Read("err.txt").find("Neither XDG_DATA_HOME nor HOME is set: the save is " + Path("talent-studio-save.db")),
              std::string::npos)
        << Read("err.txt");
    EXPECT_TRUE(fs::exists(Path("talent-studio-save.db")));
}

// One log file per run beside the save, the last three kept; a table is one line with its row count.
TEST_F(HeadlessRun, TheLogKeepsThisRunAndTheThreeBefore) {
    for (int run = 0; run < 5; ++run) ASSERT_EQ(Run("--frames 2"), 0) << Read("err.txt");
    for (const char* kept : {"game.log", "game.log.1", "game.log.2", "game.log.3"}) EXPECT_TRUE(fs::exists(Path(kept))) << kept;
    EXPECT_FALSE(fs::exists(Path("game.log.4")));
    const std::string log = Read("game.log");
    const auto seed = log.find("Random seed 1");
    ASSERT_NE(seed, std::string::npos) << log;
    EXPECT_EQ(log.find("Random seed", seed + 1), std::string::npos) << "one run in the file: " << log;
    EXPECT_NE(log.find("Table Rooms/"), std::string::npos) << log;
    EXPECT_EQ(log.find("\"IncomeMoney\""), std::string::npos) << "a table's text in the log";
    EXPECT_LT(log.size(), 8000u) << log;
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
    ASSERT_NE(libs.find("libstdc++"), std::string::npos) << "no list of libraries: " << libs.substr(0, 500);
    for (const char* name : {"libSDL2", "libtalent-studio-window", "libGL", "libEGL", "libepoxy", "libpulse", "libX11",
                             "libwayland", "libasound"})
        EXPECT_EQ(libs.find(name), std::string::npos) << name;
}

} // namespace

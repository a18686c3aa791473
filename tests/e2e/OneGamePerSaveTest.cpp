// Two copies of the game on one save: the second is turned away before it touches anything, and copies
// started together on a new save never take each other's save for damage.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunFolder.h"
#include "engine/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

class OneGamePerSave : public test::RunFolder {
protected:
    // Starts the game on the folder's save; `name` keeps each copy's log, dump and stderr apart.
    pid_t Start(const std::string& name, std::vector<std::string> extra) const {
        std::vector<std::string> args = {TS_GAME_BINARY, "--headless", "--save", Path("save.db"), "--log",
                                         Path(name + ".log"), "--dump-state", Path(name + ".json")};
        args.insert(args.end(), extra.begin(), extra.end());
        const std::string err = Path(name + ".err");
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDERR_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    int Run(const std::string& name, std::vector<std::string> extra) const { return Wait(Start(name, std::move(extra))); }

    int SetAside() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find("damaged") != std::string::npos) ++n;
        return n;
    }
    bool Playing() const {
        if (!fs::exists(Path("save.db"))) return false;
        return engine::PreferenceStore::Open(Path("save.db"), nullptr).GetString("CurrentCountMoney") == "11000";
    }
    double Money(const std::string& name) const { return nlohmann::json::parse(Read(name + ".json"))["wallet"]["money"]; }
};

// The first copy plays in real time until it is told to quit; the second comes while it plays.
TEST_F(OneGamePerSave, ASecondCopyIsTurnedAwayAndTheFirstKeepsItsSession) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an existing save" : "a new save");
        fs::remove(Path("save.db"));
        if (existing) {
            ASSERT_EQ(Run("before", {"--frames", "5"}), 0) << Read("before.err");
        }
        // The pause saves the first copy's 11000, which says it is playing.
        Write("first.txt", "2 key 2\n3 pause\n4 resume\n");
        Write("second.txt", "2 key 2\n3 key 2\n");
        const pid_t first = Start("first", {"--input", Path("first.txt")});
        for (int i = 0; i < 1000 && !Playing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(Read("save.db.lock"), std::to_string(first) + "\n") << "the lock file names the first copy";

        EXPECT_EQ(Run("second", {"--frames", "10", "--input", Path("second.txt")}), 4);
        const std::string err = Read("second.err");
        EXPECT_NE(err.find("in use by another copy of the game (process " + std::to_string(first) + ")"), std::string::npos)
            << err;
        EXPECT_FALSE(fs::exists(Path("second.json"))) << "the second copy wrote a dump";
        EXPECT_FALSE(fs::exists(Path("second.log"))) << "the second copy wrote a log";

        kill(first, SIGTERM);
        EXPECT_EQ(Wait(first), 0) << Read("first.err");
        EXPECT_EQ(Money("first"), 11000.0);
        EXPECT_EQ(SetAside(), 0);
        // What the first copy saved is what the next run finds.
        ASSERT_EQ(Run("after", {"--frames", "1"}), 0) << Read("after.err");
        EXPECT_EQ(Money("after"), 11000.0);
    }
}

TEST_F(OneGamePerSave, CopiesStartedTogetherOnANewSaveNeverSetItAside) {
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(Path("save.db"));
        const pid_t a = Start("a", {"--frames", "30"});
        const pid_t b = Start("b", {"--frames", "30"});
        const int ra = Wait(a), rb = Wait(b);
        // One plays and the other is turned away, or, when one was done before the other began, both play.
        EXPECT_TRUE((ra == 0 && rb == 4) || (ra == 4 && rb == 0) || (ra == 0 && rb == 0))
            << ra << " " << rb << "\n" << Read("a.err") << Read("b.err");
        ASSERT_EQ(SetAside(), 0) << Read("a.err") << Read("b.err");
    }
}

} // namespace

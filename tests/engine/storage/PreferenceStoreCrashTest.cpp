// A process killed at any moment leaves the save exactly as its last completed flush.
#include "engine/storage/PreferenceStore.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using engine::PreferenceStore;
using storage_test::CapturedLog;
using storage_test::ScratchDir;

namespace {

// Runs `body` in a child process that reports progress by writing one byte per step to the pipe. The
// child never returns into the test runner.
class Child {
public:
    explicit Child(const std::function<void(int reportFd)>& body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            body(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        reportFd_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0) Kill();
        if (reportFd_ >= 0) close(reportFd_);
    }

    // Blocks until the child has reported `steps` more steps; false if it stopped first.
    bool WaitForSteps(int steps) {
        char buffer[64];
        while (steps > 0) {
            ssize_t n = read(reportFd_, buffer, std::min<size_t>(sizeof buffer, static_cast<size_t>(steps)));
            if (n <= 0) return false;
            steps -= static_cast<int>(n);
        }
        return true;
    }

    // True when the child was still running and died of the signal.
    bool Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    bool Started() const { return pid_ > 0 && reportFd_ >= 0; }

private:
    pid_t pid_ = -1;
    int reportFd_ = -1;
};

void Report(int fd) {
    if (write(fd, "x", 1) != 1) _exit(3);
}

TEST(PreferenceStoreCrash, KillAfterUnflushedWritesLeavesTheFlushedState) {
    ScratchDir dir;
    const std::string path = dir.File("save.db");
    Child child([&](int fd) {
        PreferenceStore store = PreferenceStore::Open(path, nullptr);
        store.SetInt("Money", 100);
        store.SetFloat("Volume", 0.5f);
        store.SetString("Name", "Studio");
        if (!store.Flush()) _exit(2);
        store.SetInt("Money", 999);
        store.DeleteKey("Name");
        store.SetInt("Unsaved", 1);
        Report(fd);
        for (;;) pause();
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForSteps(1)) << "the child stopped before its first flush";
    ASSERT_TRUE(child.Kill());

    CapturedLog captured;
    PreferenceStore store = PreferenceStore::Open(path, &captured.log);
    EXPECT_EQ(store.GetInt("Money"), 100);
    EXPECT_EQ(store.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(store.GetString("Name"), "Studio");
    EXPECT_FALSE(store.HasKey("Unsaved"));
    EXPECT_TRUE(captured.sink->lines.empty());
}

// The child flushes a group of keys that always hold the same number; wherever the kill lands, the file
// opens cleanly with the whole group from one flush, no older than the last flush the child reported.
TEST(PreferenceStoreCrash, KillDuringRepeatedFlushesAlwaysLeavesOneWholeFlush) {
    constexpr int kRounds = 40;
    constexpr int kGroupSize = 40;
    ScratchDir dir;
    const std::string path = dir.File("save.db");
    int lastSeen = -1;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pauses(0, 4000);

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child child([&](int fd) {
            PreferenceStore store = PreferenceStore::Open(path, nullptr);
            for (int value = store.GetInt("key0", -1) + 1;; ++value) {
                for (int k = 0; k < kGroupSize; ++k) store.SetInt("key" + std::to_string(k), value);
                store.SetString("text", std::to_string(value));
                if (!store.Flush()) _exit(2);
                Report(fd);
            }
        });
        ASSERT_TRUE(child.Started());
        const int steps = 1 + round % 4;
        ASSERT_TRUE(child.WaitForSteps(steps)) << "the child stopped flushing";
        // A pause of a few milliseconds moves the kill to a different point of a flush each round.
        usleep(static_cast<useconds_t>(pauses(random)));
        ASSERT_TRUE(child.Kill());

        CapturedLog captured;
        PreferenceStore store = PreferenceStore::Open(path, &captured.log);
        EXPECT_TRUE(captured.sink->lines.empty()) << captured.sink->lines.front();
        const int value = store.GetInt("key0", -1);
        EXPECT_GE(value, lastSeen + steps);
        for (int k = 1; k < kGroupSize; ++k) ASSERT_EQ(store.GetInt("key" + std::to_string(k), -1), value) << k;
        EXPECT_EQ(store.GetString("text"), std::to_string(value));
        lastSeen = value;
    }
}

} // namespace

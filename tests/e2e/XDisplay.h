#pragma once
// An X server of our own (Xvfb) for the real window, and the game running in it, driven by xdotool.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace test {

class Xvfb {
public:
    Xvfb() {
        if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0) {
            why = "Xvfb or xdotool is not installed";
            return;
        }
        // Xvfb picks a free display itself and tells its number once it listens: tests running side
        // by side never share one.
        int fds[2];
        if (::pipe(fds) != 0) {
            why = "no pipe for Xvfb";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) {
            why = "Xvfb did not start";
            return;
        }
        display = ":" + number;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Ok() const { return why.empty(); }
    // Runs an X client command on this display; its standard output.
    std::string Run(const std::string& command) const {
        std::string out;
        if (FILE* p = ::popen(("export DISPLAY=" + display + "; " + command + " 2>/dev/null").c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            ::pclose(p);
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out;
    }

    std::string display;
    std::string why;

private:
    pid_t pid_ = -1;
};

// The game in a window on `x`, in the background; SIGKILL ends it as a crash or a swipe-away would.
class WindowedGame {
public:
    WindowedGame(const Xvfb& x, const std::string& args) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("DISPLAY", x.display.c_str(), 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            const std::string cmd = std::string("exec ") + TS_GAME_BINARY + " " + args;
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~WindowedGame() { Kill(); }
    // SIGTERM: the game quits as when its window is closed, saving.
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

} // namespace test

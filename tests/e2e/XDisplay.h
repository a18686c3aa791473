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
        for (int n = 100 + ::getpid() % 300; n < 500; ++n) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            display = ":" + std::to_string(n);
            pid_ = ::fork();
            if (pid_ == 0) {
                ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                         static_cast<char*>(nullptr));
                ::_exit(127);
            }
            for (int i = 0; i < 100; ++i) {
                if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            why = "Xvfb did not start on " + display;
            return;
        }
        why = "no free display number";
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

#include "app/HeadlessRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace app {

namespace {

constexpr float kFixedStep = 1.f / 60.f;
std::atomic<bool> gQuitSignal{false};

extern "C" void OnQuitSignal(int) { gQuitSignal.store(true); }

} // namespace

int RunHeadless(GameSession& session, const Options& options) {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
    auto& host = session.Host();
    auto next = std::chrono::steady_clock::now();
    while (!host.HasQuit() && !gQuitSignal.load()) {
        if (options.frames && host.time.frameCount >= *options.frames) break;
        session.Frame(kFixedStep);
        if (!options.frames) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    // A signal or the last frame quits as the player would: the quit notification saves.
    session.Quit();
    session.WriteDump();
    // A broken input script found during the run (a tap on a path that names nothing).
    if (!session.Error().empty()) {
        std::fprintf(stderr, "talent-studio: %s\n", session.Error().c_str());
        return session.ErrorExitCode();
    }
    return 0;
}

} // namespace app

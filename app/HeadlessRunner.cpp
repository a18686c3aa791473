#include "app/HeadlessRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/BalanceBot.h"
#include "app/QuitSignals.h"

namespace app {

namespace {

constexpr float kFixedStep = 1.f / 60.f;

} // namespace

int RunHeadless(GameSession& session, const Options& options) {
    auto& host = session.Host();
    std::unique_ptr<BalanceBot> bot;
    if (options.bot) {
        bot = std::make_unique<BalanceBot>(host, options.purchasesPath);
        if (!bot->IsOpen()) {
            std::fprintf(stderr, "talent-studio: cannot write the purchases file %s\n", options.purchasesPath.c_str());
            return 2;
        }
    }
    auto next = std::chrono::steady_clock::now();
    while (!host.HasQuit() && !QuitSignalled()) {
        if (options.frames && host.time.frameCount >= *options.frames) break;
        if (bot) bot->BeforeFrame();
        session.Frame(kFixedStep);
        if (bot) bot->AfterFrame();
        // The bot plays as fast as it can; a run without an end waits for real time.
        if (!options.frames && !bot) {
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

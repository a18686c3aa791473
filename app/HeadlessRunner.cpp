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
    std::unique_ptr<BalanceBot> bot;
    if (options.bot) {
        // NOTE: the bot never resets or imports, so the host it holds stays the session's.
        bot = std::make_unique<BalanceBot>(session.Host(), options.purchasesPath);
        if (!bot->IsOpen()) {
            std::fprintf(stderr, "talent-studio: cannot write the purchases file %s\n", options.purchasesPath.c_str());
            return 2;
        }
    }
    auto next = std::chrono::steady_clock::now();
    // The host is asked for again every frame: a reset or an import replaces it.
    while (!session.Host().HasQuit() && !QuitSignalled()) {
        if (options.frames && session.Host().time.frameCount >= *options.frames) break;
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

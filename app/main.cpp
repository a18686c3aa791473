// Talent Studio: the game's entry point.
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <exception>
#include <random>

#include "app/DataCheck.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/QuitSignals.h"
#include "app/WindowLibrary.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    app::Options options;
    try {
        options = app::ParseOptions(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talent-studio: %s\n", e.what());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (options.checkData) return app::RunDataCheck(options);
    // A player's game differs from the last one; headless runs and timed or captured ones (--frames)
    // keep the same seed, so they come out the same every time.
    if (!options.seedSet && !options.frames && app::WantsWindow(options)) {
        std::random_device entropy;
        options.seed = (static_cast<std::uint64_t>(entropy()) << 32) | entropy();
    }
    app::CatchQuitSignals();
    app::GameSession session(options);
    if (!session.Start()) {
        std::fprintf(stderr, "talent-studio: %s\n", session.Error().c_str());
        if (session.ErrorExitCode() == 4 && app::WantsWindow(options)) app::ShowStartMessageFromLibrary(options, session.Error());
        return session.ErrorExitCode();
    }
    if (app::WantsWindow(options)) return app::RunWindowedFromLibrary(session, options, started);
    return app::RunHeadless(session, options);
}

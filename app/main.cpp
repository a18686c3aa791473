// Talent Studio: the game's entry point.
#include <cstdio>
#include <exception>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"

int main(int argc, char** argv) {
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
    app::GameSession session(options);
    if (!session.Start()) {
        std::fprintf(stderr, "talent-studio: %s\n", session.Error().c_str());
        return session.ErrorExitCode();
    }
    // NOTE: the windowed front end is not built yet; every run is headless for now.
    return app::RunHeadless(session, options);
}

#pragma once
#include "app/GameSession.h"

namespace app {

// Runs the game without a window at a fixed step of 1/60 s: as fast as it can for --frames N,
// otherwise at real-time pace until a quit signal (QuitSignals.h). Gives the process exit code.
int RunHeadless(GameSession& session, const Options& options);

} // namespace app

#pragma once
// The window, its sound and the renderer live in a library of their own beside the game binary, opened
// only for a windowed run: a headless run never loads SDL, OpenGL or the audio back ends.
#include <chrono>
#include <string>

#include "app/GameSession.h"
#include "app/Options.h"

namespace app {

// Where the window's library is looked for: beside the running binary.
std::string WindowLibraryPath();

// Opens the library and plays the game in its window; gives the process exit code. When the library
// cannot be opened the run stops as a start that failed, saying why.
int RunWindowedFromLibrary(GameSession& session, const Options& options, std::chrono::steady_clock::time_point started);

// The window library's message box for a start that failed (nothing when the library cannot be opened:
// the message is on the standard error already).
void ShowStartMessageFromLibrary(const Options& options, const std::string& message);

} // namespace app

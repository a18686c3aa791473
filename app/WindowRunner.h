#pragma once
#include <chrono>
#include <string>

#include <glm/vec2.hpp>

#include "app/GameSession.h"
#include "render/Renderer.h"

namespace app {

// A point of the window (top-left origin, in window units) as a point of the game's screen: the
// letter-boxed picture, bottom-left origin, in pixels. `pixelScale`: drawable pixels per window unit.
glm::vec2 WindowToScreen(glm::vec2 window, float pixelScale, render::Viewport picture, int drawableHeight);

// A message the player must see before the game starts, in a box of its own. A timed run (--frames) has
// nobody to click it away and shows none.
void ShowStartMessage(const Options& options, const std::string& message);

// Plays the game in an SDL window with an OpenGL 3.3 core picture, letter-boxed to 9:16 and resizable
// (F11: full screen). Losing focus or being minimised pauses (the game saves), coming back resumes,
// closing quits. Gives the process exit code.
// `started`: when the process began, for --report's time to the first frame.
int RunWindowed(GameSession& session, const Options& options, std::chrono::steady_clock::time_point started);

} // namespace app

#pragma once
// Names the game, its scene data and the renderer all use, written once.
#include <string_view>

namespace engine::names {

// The tag on every person's root object.
inline constexpr std::string_view kPersonTag = "Human";
// A figure's animator flag while it walks.
inline constexpr std::string_view kWalkParameter = "IsWalk";
// A door's animator states.
inline constexpr std::string_view kDoorOpen = "Open";
inline constexpr std::string_view kDoorClose = "Close";

} // namespace engine::names

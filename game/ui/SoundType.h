/*
 * Numbers the interface sounds from zero, for callers that request one.
 */
#pragma once
namespace game {

enum class SoundType { Reward = 0, WindowOpen = 1, Buy = 2, BoosterShow = 3, UiClick = 4, Cheer = 5 };

} // namespace game

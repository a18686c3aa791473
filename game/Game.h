#pragma once
// The game as the front end sees it: which components a scene may hold, and a dump of the game's state.
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/scene/ComponentRegistry.h"

namespace game {

void RegisterComponents(engine::ComponentRegistry& registry);

// The state a test or a designer reads after a run: balances, rooms, and so on.
nlohmann::ordered_json DumpState(const engine::Scene& scene);

} // namespace game

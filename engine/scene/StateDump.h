#pragma once
// The state dump a test, a tool or a designer reads after a run. Each component writes its own part beside
// its designer fields; the game lists the parts in the order the dump's keys have always come in.
#include <nlohmann/json.hpp>

namespace engine {

class Scene;

using StateDump = nlohmann::ordered_json;
// Writes one key of the dump (or adds to one): tests and tools read the names, so they stay as they are.
using StateDumpPart = void (*)(const Scene& scene, StateDump& dump);

} // namespace engine

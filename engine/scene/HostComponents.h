#pragma once
// The host's own components, under the type names a scene file uses.
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterHostComponents(ComponentRegistry& registry);

} // namespace engine

#include "engine/scene/HostComponents.h"

#include "engine/anim/Animator.h"
#include "engine/physics/TriggerVolume.h"

namespace engine {

void RegisterHostComponents(ComponentRegistry& registry) {
    registry.Register<TriggerVolume>("TriggerVolume");
    registry.Register<Animator>("Animator");
}

} // namespace engine

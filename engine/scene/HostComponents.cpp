#include "engine/scene/HostComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/TriggerVolume.h"

namespace engine {

void RegisterHostComponents(ComponentRegistry& registry) {
    registry.Register<TriggerVolume>("TriggerVolume");
    registry.Register<Animator>("Animator");
    registry.Register<NavFloor>("NavFloor");
    registry.Register<NavObstacle>("NavObstacle");
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<SpriteRenderer>("SpriteRenderer");
}

} // namespace engine

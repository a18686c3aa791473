/*
 * Binds the engine's component classes to the strings a scene file gives as a component's "type".
 * The loader looks these strings up in the registry to add components and check their fields, and
 * DeferCalls looks up the part between '#' and '.' in a call the same way.
 */
#include "engine/scene/HostComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/TapTarget.h"
#include "engine/camera/TouchCamera.h"
#include "engine/gfx/AutoHide.h"
#include "engine/gfx/RenderRole.h"
#include "engine/gfx/Shape.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshLabel.h"

namespace engine {

// Call this before LoadScene on the same registry, or a scene using these names fails with
// "unknown component type". Changing a string breaks scenes that use it. A name must not contain a
// dot, because a call's type name ends at the first dot after '#'.
void RegisterHostComponents(ComponentRegistry& registry) {
    registry.Register<TriggerVolume>("TriggerVolume");
    registry.Register<Animator>("Animator");
    registry.Register<NavFloor>("NavFloor");
    registry.Register<NavObstacle>("NavObstacle");
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<Camera>("Camera");
    registry.Register<TouchCamera>("TouchCamera");
    registry.Register<TapTarget>("TapTarget");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Shape>("Shape");
    registry.Register<AutoHide>("AutoHide");
    registry.Register<RenderRole>("RenderRole");
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<Text>("Text");
    registry.Register<TextMeshLabel>("TextMeshLabel");
    registry.Register<Image>("Image");
    registry.Register<Button>("Button");
}

} // namespace engine

#include "game/ui/ScaleAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"

namespace game {

namespace {
constexpr float kHalfPulseSeconds = 0.4f;
} // namespace

void ScaleAnim::Start() {
    restScale_ = gameObject()->transform.localScale;
    topScale_ = restScale_.x + size;
    Pulse();
}

// The host drops an element's tweens while it is hidden; a pulsing element shown again pulses again,
// from its rest scale so the pulse never creeps upwards.
void ScaleAnim::Update() {
    if (pulse_.IsActive()) return;
    gameObject()->transform.localScale = restScale_;
    Pulse();
}

void ScaleAnim::Pulse() {
    pulse_ = host()
                 .tweens.Scale(gameObject(), topScale_, kHalfPulseSeconds)
                 .SetEase(engine::Ease::InSine)
                 .SetLoops(-1, engine::LoopType::Yoyo);
}

} // namespace game

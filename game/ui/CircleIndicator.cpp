#include "game/ui/CircleIndicator.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void CircleIndicator::DescribeFields(engine::Fields<CircleIndicator>& f) {
    f.Add("IndicatorImage", &CircleIndicator::IndicatorImage).Add("TargetFollow", &CircleIndicator::TargetFollow);
}

void CircleIndicator::SetFill(float _amount) {
    if (IndicatorImage) IndicatorImage->SetFillAmount(_amount);
}

float CircleIndicator::Fill() const { return IndicatorImage ? IndicatorImage->FillAmount() : 0.f; }

void CircleIndicator::Start() {
    MainCamera = engine::Camera::Main(scene());
    rect_ = gameObject()->GetComponent<engine::RectTransform>();
    // A designer reads one line per indicator that can never move, rather than a circle stuck in a corner.
    if (!MainCamera) Log(gameObject()->Path() + ": CircleIndicator finds no main camera; it stays where it is");
    if (!rect_) Log(gameObject()->Path() + ": CircleIndicator has no RectTransform; it stays where it is");
    // Hidden until its work place has work under way.
    gameObject()->SetActive(false);
}

void CircleIndicator::Update() {
    // Nothing taps a circle (its pictures take no touches), so where it hangs matters only on a drawn frame.
    if (!TargetFollow || !MainCamera || !rect_ || !host().Draws()) return;
    const glm::vec3 screen = MainCamera->WorldToScreen(TargetFollow->Position() + Offset);
    // NOTE: an overlay element has no depth of its own, so only the screen point is kept.
    rect_->SetScreenPosition(glm::vec2(screen));
}

} // namespace game

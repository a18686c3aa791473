#pragma once
// A floating progress circle over a work place.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class CircleIndicator : public engine::Component {
public:
    engine::GameObject* TargetFollow = nullptr;

    // The fill of the circle's image, 0 to 1.
    void SetFill(float _amount) { fill_ = _amount; }
    float Fill() const { return fill_; }

private:
    float fill_ = 0.f;
};

} // namespace game

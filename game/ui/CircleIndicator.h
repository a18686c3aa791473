#pragma once
// A floating progress circle: an interface element that hangs over a scene object on screen.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
} // namespace engine

namespace game {

class CircleIndicator : public engine::Component {
public:
    engine::Image* IndicatorImage = nullptr;  // designer value: its fill shows the progress
    engine::Camera* MainCamera = nullptr;     // taken on the first frame
    engine::GameObject* TargetFollow = nullptr;

    static void DescribeFields(engine::Fields<CircleIndicator>& f);

    // The fill of the circle's image, 0 to 1.
    void SetFill(float _amount);
    float Fill() const;

    void Start() override;
    void Update() override;

private:
    glm::vec3 Offset{0.f, 2.5f, 0.f};  // above the target, in world units
    engine::RectTransform* rect_ = nullptr;
};

} // namespace game

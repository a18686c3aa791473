#pragma once
// Touch control of the main camera: one finger turns it around the studio's centre, two fingers move
// it along its view. A one-finger drag that starts on the interface leaves the camera alone.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {
class Camera;
struct Touch;
} // namespace engine

namespace game {

class CameraController : public engine::Component {
public:
    engine::Camera* sceneCamera = nullptr;
    glm::vec3 cameraOriginPosition{0.f};
    glm::quat cameraOriginRotation{1.f, 0.f, 0.f, 0.f};
    float fingerDistance0 = 0.f;  // screen pixels between the two fingers at the last pinch sample
    bool validDrag = false;       // the one-finger touch began off the interface

    static void DescribeFields(engine::Fields<CameraController>& f) {
        f.Method("ResetCamera", &CameraController::ResetCamera);
    }

    // Back to where the camera was on the first frame.
    void ResetCamera();

    void Start() override;
    void Update() override;

private:
    void Orbit(const engine::Touch& _touch);
    void Dolly(const engine::Touch& _first, const engine::Touch& _second);
};

} // namespace game

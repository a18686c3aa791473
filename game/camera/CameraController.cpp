/*
 * Turns one- and two-finger touches into camera movement. Start finds the main camera and records
 * its pose for ResetCamera; Update sends a lone moving finger to Orbit and a moving pair to Dolly.
 * Without a camera, both Update and ResetCamera do nothing, and three or more fingers are ignored.
 */
#include "game/camera/CameraController.h"

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"

namespace game {

namespace {
constexpr float kOrbitDegreesPerPixel = 50.f;  // per second of the frame
constexpr float kDollyUnitsPerPixel = 5.f;     // per second of the frame
const glm::vec3 kOrbitCentre{0.f};
} // namespace

void CameraController::Start() {
    sceneCamera = engine::Camera::Main(scene());
    if (!sceneCamera) {
        Log(gameObject()->Path() + ": CameraController finds no main camera; touches leave the view alone");
        return;
    }
    cameraOriginPosition = sceneCamera->gameObject()->Position();
    cameraOriginRotation = sceneCamera->gameObject()->Rotation();
}

void CameraController::ResetCamera() {
    if (!sceneCamera) return;
    sceneCamera->gameObject()->SetPosition(cameraOriginPosition);
    sceneCamera->gameObject()->SetRotation(cameraOriginRotation);
}

void CameraController::Update() {
    if (!sceneCamera) return;
    const engine::Input& in = input();
    if (in.TouchCount() == 1) {
        const engine::Touch& touch = in.GetTouch(0);
        // The interface test is made only as a lone touch begins; later moves rely on that
        // verdict, even when the finger crosses a control.
        if (touch.phase == engine::TouchPhase::Began)
            validDrag = !host().ui.IsPointerOverUI(touch.fingerId);
        else if (validDrag && touch.phase == engine::TouchPhase::Moved)
            Orbit(touch);
    } else if (in.TouchCount() == 2) {
        const engine::Touch& first = in.GetTouch(0);
        const engine::Touch& second = in.GetTouch(1);
        // A new finger sets a fresh starting distance, so the first move is not measured against
        // an earlier pinch.
        if (first.phase == engine::TouchPhase::Began || second.phase == engine::TouchPhase::Began)
            fingerDistance0 = glm::distance(first.position, second.position);
        else if (first.phase == engine::TouchPhase::Moved || second.phase == engine::TouchPhase::Moved)
            Dolly(first, second);
    }
}

void CameraController::Orbit(const engine::Touch& _touch) {
    // At 60 frames a second the rate is 50 / 60, about 0.83 degrees per pixel, so a 12-pixel move
    // turns the camera 10 degrees.
    const float rate = time().deltaTime * kOrbitDegreesPerPixel;
    sceneCamera->RotateAround(kOrbitCentre, -sceneCamera->Right(), rate * _touch.deltaPosition.y);
    // The up axis after the first turn.
    sceneCamera->RotateAround(kOrbitCentre, sceneCamera->Up(), rate * _touch.deltaPosition.x);
}

void CameraController::Dolly(const engine::Touch& _first, const engine::Touch& _second) {
    const float distance = glm::distance(_first.position, _second.position);
    // Fingers spreading from 300 to 312 pixels in a 1/60 s frame move the camera 12 * 5 / 60 = 1
    // unit along positive z; closing them moves it back.
    sceneCamera->Translate({0.f, 0.f, time().deltaTime * kDollyUnitsPerPixel * (distance - fingerDistance0)});
    // The new baseline makes each frame apply only its own change in distance.
    fingerDistance0 = distance;
}

} // namespace game

#pragma once
// The camera on the object tagged "MainCamera": what the renderer draws with, and how the game turns
// world points into screen points and back.
//
// The camera looks along its object's forward axis (+Z), with +X to the right of the screen and +Y up,
// as the scene's positions are written. Screen points are pixels with the origin at the bottom-left
// corner, as touches are; the screen size is the host's (input.ScreenWidth/Height) unless given.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Designer values.
    bool orthographic = false;
    float fieldOfView = 60.f;      // vertical, degrees (perspective)
    float orthographicSize = 5.f;  // half the view's height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;

    // Its part of the state dump: "camera", the main camera's pose.
    static void DumpState(const Scene& scene, StateDump& dump);
    static void DescribeFields(Fields<Camera>& f);

    // The enabled camera on the first active object tagged "MainCamera"; null when there is none.
    static Camera* Main(const Scene& scene);

    // Mirrors Z into OpenGL's eye space, which looks down -Z: every triangle's winding flips on the way,
    // so the renderer culls with that in mind.
    glm::mat4 ViewMatrix() const;
    // OpenGL clip space (depth -1..1); aspect is width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::vec2 ScreenSize() const;

    // x, y: the screen point in pixels; z: the distance in front of the camera along its view (negative
    // behind it, where x and y mean nothing).
    glm::vec3 WorldToScreen(const glm::vec3& world) const { return WorldToScreen(world, ScreenSize()); }
    glm::vec3 WorldToScreen(const glm::vec3& world, glm::vec2 screenSize) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(glm::vec2 screen) const { return ScreenPointToRay(screen, ScreenSize()); }
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 screenSize) const;

    // Turns the camera about a world axis through `point`: it moves on a circle around the point and
    // turns by the same rotation.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Moves along the camera's own axes (x right, y up, z forward).
    void Translate(const glm::vec3& localDelta);

    glm::vec3 Right() const;
    glm::vec3 Up() const;
    glm::vec3 Forward() const;

    void Awake() override;

private:
    // Indicators ask for many points a frame while the camera holds still: the matrix of the last pose.
    struct Projection {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec2 screenSize{0.f};
        bool orthographic = false;
        float fieldOfView = 0.f, orthographicSize = 0.f, nearClipPlane = 0.f, farClipPlane = 0.f;
        glm::mat4 viewProjection{1.f};
        bool valid = false;
    };
    mutable Projection last_;
};

} // namespace engine

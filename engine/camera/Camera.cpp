/*
 * Builds the view and projection matrices from the object's pose and the designer values, and maps
 * points between world and screen with them. Awake reports unusable values without changing them;
 * ProjectionMatrix puts usable ones in their place on each call. WorldToScreen keeps the last
 * combined matrix and rebuilds it when the pose, screen size or a setting differs, while
 * ScreenPointToRay builds and inverts its own each time. Awake also gives the interface a
 * world-to-screen lookup through Camera::Main, which DumpState uses too.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

constexpr float kMinFieldOfView = 1.f;
constexpr float kMaxFieldOfView = 179.f;
constexpr float kMinNear = 0.01f;
constexpr float kMinOrthographicSize = 0.001f;

bool Finite(float v) { return std::isfinite(v); }

} // namespace

void Camera::DescribeFields(Fields<Camera>& f) {
    f.Add("orthographic", &Camera::orthographic)
        .Add("fieldOfView", &Camera::fieldOfView)
        .Add("orthographicSize", &Camera::orthographicSize)
        .Add("nearClipPlane", &Camera::nearClipPlane)
        .Add("farClipPlane", &Camera::farClipPlane);
}

// A view that makes no sense is drawn with the nearest one that does, and the designer hears of it once.
void Camera::Awake() {
    const bool fovBad = !Finite(fieldOfView) || fieldOfView < kMinFieldOfView || fieldOfView > kMaxFieldOfView;
    const bool sizeBad = !Finite(orthographicSize) || orthographicSize < kMinOrthographicSize;
    const bool clipBad = !Finite(nearClipPlane) || !Finite(farClipPlane) || nearClipPlane < kMinNear ||
                         farClipPlane <= nearClipPlane;
    // One message at most: the clip planes come first, since both projections use them, then only
    // the value the current projection reads.
    const char* problem = clipBad                      ? "near and far planes need 0.01 <= near < far"
                          : orthographic && sizeBad    ? "orthographicSize must be positive"
                          : !orthographic && fovBad    ? "fieldOfView must be 1 to 179 degrees"
                                                       : nullptr;
    // Scripted taps on scene objects find their screen point through whichever camera is main then.
    host().ui.worldToScreen = [&scene = scene()](const glm::vec3& world) -> std::optional<glm::vec2> {
        const Camera* main = Camera::Main(scene);
        if (!main) return std::nullopt;
        const glm::vec3 p = main->WorldToScreen(world);
        // Behind the camera the perspective divide gives a mirrored point, so there is no answer;
        // written as a negation, the test refuses a NaN depth too.
        if (!(p.z > 0.f)) return std::nullopt;
        return glm::vec2(p);
    };
    if (problem) Log("Camera on \"" + gameObject()->Path() + "\": " + problem + "; drawn with the nearest usable value");
}

Camera* Camera::Main(const Scene& scene) {
    for (GameObject* o : scene.FindAllWithTag(kMainCameraTag))
        if (auto* c = o->GetComponent<Camera>(); c && c->enabled) return c;
    return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
    const GameObject& o = *gameObject();
    // The inverse of the camera's place: it only turns and moves, so turn back and move back.
    const glm::mat4 worldToCamera =
        glm::mat4_cast(glm::conjugate(glm::normalize(o.Rotation()))) * glm::translate(glm::mat4(1.f), -o.Position());
    // OpenGL's eye looks down -Z with +X right; ours looks along +Z with +X right, so flip Z.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * worldToCamera;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (!Finite(aspect) || aspect <= 0.f) aspect = 1.f;
    const float nearPlane = Finite(nearClipPlane) ? std::max(nearClipPlane, kMinNear) : kMinNear;
    // Compared with the corrected near plane, not the designer's: near 5 and far 3 give a far
    // plane of 1005.
    const float farPlane = Finite(farClipPlane) && farClipPlane > nearPlane ? farClipPlane : nearPlane + 1000.f;
    if (orthographic) {
        const float s = Finite(orthographicSize) ? std::max(orthographicSize, kMinOrthographicSize) : 5.f;
        // s is half the height, and the width follows the aspect: size 5 at aspect 2 shows 20 by
        // 10 units.
        return glm::ortho(-s * aspect, s * aspect, -s, s, nearPlane, farPlane);
    }
    const float fov = Finite(fieldOfView) ? std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView) : 60.f;
    return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

glm::vec2 Camera::ScreenSize() const {
    const Input& in = input();
    return {static_cast<float>(in.ScreenWidth()), static_cast<float>(in.ScreenHeight())};
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world, glm::vec2 screenSize) const {
    // A screen with no height would otherwise divide by zero in the aspect.
    screenSize = glm::max(screenSize, glm::vec2(1.f));
    const GameObject& o = *gameObject();
    const glm::vec3 position = o.Position();
    const glm::quat rotation = o.Rotation();
    // last_ is mutable, so this const method can refill it. A new value that feeds either matrix
    // must join both the comparison and the refill below, or points would be mapped with an old
    // matrix.
    Projection& p = last_;
    if (!p.valid || p.position != position || p.rotation != rotation || p.screenSize != screenSize ||
        p.orthographic != orthographic || p.fieldOfView != fieldOfView || p.orthographicSize != orthographicSize ||
        p.nearClipPlane != nearClipPlane || p.farClipPlane != farClipPlane) {
        p = {position, rotation, screenSize, orthographic, fieldOfView, orthographicSize, nearClipPlane, farClipPlane,
             ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix(), true};
    }
    const glm::vec4 clip = p.viewProjection * glm::vec4(world, 1.f);
    // Orthographic w is always 1; a perspective point in the camera's own plane has w = 0.
    const float w = std::abs(clip.w) < 1e-6f ? (clip.w < 0.f ? -1e-6f : 1e-6f) : clip.w;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Measured along the forward axis in world units, not taken from clip depth, so it means the
    // same in both projections.
    const float depth = glm::dot(world - position, rotation * glm::vec3(0.f, 0.f, 1.f));
    // Maps -1..1 to 0..size: an ndc.x of 0.5 on a screen 1080 wide gives 810.
    return {(ndc.x + 1.f) * 0.5f * screenSize.x, (ndc.y + 1.f) * 0.5f * screenSize.y, depth};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen, glm::vec2 screenSize) const {
    screenSize = glm::max(screenSize, glm::vec2(1.f));
    const glm::mat4 clipToWorld = glm::inverse(ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix());
    const glm::vec2 ndc = screen / screenSize * 2.f - 1.f;
    // Unprojects the same screen point on the near (-1) and far (1) planes; the line through both
    // works for parallel orthographic rays as well as for perspective ones.
    const glm::vec4 nearPoint = clipToWorld * glm::vec4(ndc, -1.f, 1.f);
    const glm::vec4 farPoint = clipToWorld * glm::vec4(ndc, 1.f, 1.f);
    const glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 to = glm::vec3(farPoint) / farPoint.w;
    return {from, glm::normalize(to - from)};
}

void Camera::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    // A near-zero axis has no direction to normalize and would turn the pose into NaN.
    if (glm::dot(axis, axis) < 1e-12f || !Finite(degrees)) return;
    GameObject& o = *gameObject();
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Turns the offset from the point, not the position itself: from (0, 0, -10) around the
    // origin, 90 degrees about +Y leads to (-10, 0, 0), and a camera that looked along +Z then
    // looks along +X, still at the point.
    o.SetPosition(point + turn * (o.Position() - point));
    // The turn goes on the left because its axis is in world space; normalizing keeps rounding
    // from building up over many calls.
    o.SetRotation(glm::normalize(turn * o.Rotation()));
}

void Camera::Translate(const glm::vec3& localDelta) {
    GameObject& o = *gameObject();
    o.SetPosition(o.Position() + o.Rotation() * localDelta);
}

glm::vec3 Camera::Right() const { return gameObject()->Rotation() * glm::vec3(1.f, 0.f, 0.f); }
glm::vec3 Camera::Up() const { return gameObject()->Rotation() * glm::vec3(0.f, 1.f, 0.f); }
glm::vec3 Camera::Forward() const { return gameObject()->Rotation() * glm::vec3(0.f, 0.f, 1.f); }

void Camera::DumpState(const Scene& scene, StateDump& dump) {
    StateDump camera = nullptr;
    if (const auto* main = Camera::Main(scene)) {
        const glm::vec3 at = main->gameObject()->Position();
        // The scene file's order: yaw about up, then pitch, then roll.
        float yaw = 0, pitch = 0, roll = 0;
        glm::extractEulerAngleYXZ(glm::mat4_cast(main->gameObject()->Rotation()), yaw, pitch, roll);
        camera = {{"position", {at.x, at.y, at.z}},
                  {"rotation", {glm::degrees(pitch), glm::degrees(yaw), glm::degrees(roll)}},
                  {"zoom", main->orthographic ? main->orthographicSize : main->fieldOfView}};
        // Where the view's centre meets the ground: what the player is looking at.
        const Ray centre = main->ScreenPointToRay(main->ScreenSize() * 0.5f);
        StateDump ground = nullptr;
        // Only a view that points downward gets a ground point; a level or rising one leaves null.
        if (centre.direction.y < -1e-6f) {
            // The ray reaches y = 0 at this distance: from height 10 with direction.y -0.5 it is
            // 20 units along.
            const glm::vec3 p = centre.GetPoint(-centre.origin.y / centre.direction.y);
            ground = {p.x, p.z};
        }
        camera["ground_centre"] = ground;
    }
    dump["camera"] = camera;
}

} // namespace engine

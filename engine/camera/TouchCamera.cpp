/*
 * Moves the camera over flat ground from fingers, the wheel and the game's commands, and hands out
 * taps. Update tracks the fingers and delivers taps first, then turns one finger into a pan, two
 * into a pinch and the wheel into a zoom, and last holds the view's centre to the bounds. Pan and
 * Pinch remember a ground point and shift the camera to keep it under the fingers; when something
 * else moves the view, gesture_ is cleared and the point is taken again. Zoom is one number, half
 * the view's height at the ground, for both projections.
 */
#include "engine/camera/TouchCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/TapTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"

namespace engine {

namespace {

constexpr float kGroundHeight = 0.f;
// A finger starts to pan once it has travelled as far as a tap may wander on the interface
// (20 pixels of the 1920 reference height), so a tap never nudges the view.
constexpr float kTapDistance = 20.f / 1920.f;
// Each wheel notch zooms by about this share of the view.
constexpr float kWheelZoomPerNotch = 0.1f;
constexpr float kMinPinchPixels = 1.f;
// Two taps on empty ground this close in real seconds and in place (of the 1920 reference height).
constexpr double kDoubleTapSeconds = 0.4;
constexpr float kDoubleTapDistance = 80.f / 1920.f;

bool Live(const Touch& t) {
    return t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary;
}
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

void TouchCamera::DescribeFields(Fields<TouchCamera>& f) {
    f.Add("zoomMin", &TouchCamera::zoomMin)
        .Add("zoomMax", &TouchCamera::zoomMax)
        .Add("framingOffset", &TouchCamera::framingOffset)
        .Add("boundsMin", &TouchCamera::boundsMin)
        .Add("boundsMax", &TouchCamera::boundsMax)
        .Add("boundsMargin", &TouchCamera::boundsMargin)
        .Method("GlideHome", &TouchCamera::GlideHome);
}

void TouchCamera::Start() {
    camera_ = gameObject()->GetComponent<Camera>();
    if (!camera_) Log("TouchCamera on \"" + gameObject()->Path() + "\" needs a Camera on the same object; it does nothing");
    // Written as a negation so that NaN fails too. With both limits then set to the present size,
    // later clamps give that same size back.
    if (!(std::isfinite(zoomMin) && std::isfinite(zoomMax) && zoomMin > 0.f && zoomMin <= zoomMax)) {
        Log("TouchCamera on \"" + gameObject()->Path() + "\": zoomMin and zoomMax need 0 < zoomMin <= zoomMax; zoom is left as it is");
        zoomMin = zoomMax = ZoomSize().value_or(1.f);
    }
    if (!(std::isfinite(boundsMargin) && boundsMargin >= 0.f)) boundsMargin = 0.f;
    lastPosition_ = Position();
    home_ = Position();
    homeZoom_ = ZoomSize();
}

void TouchCamera::GlideHome() {
    // Only an orthographic size has to be restored by itself; in perspective the zoom lies in the
    // camera's position, which the move brings back.
    if (Camera* cam = CameraOf(); cam && cam->orthographic && homeZoom_) ZoomTo(*homeZoom_);
    MoveTo(home_, kMoveSeconds);
}

std::optional<glm::vec3> TouchCamera::GroundCentre() const {
    Camera* cam = CameraOf();
    return cam ? GroundUnder(cam->ScreenSize() * 0.5f) : std::nullopt;
}

// Slides the camera so that the ground at the screen's centre lies within the bounds, or no
// further out than before this frame's input. The y of boundsMin and boundsMax limits world z.
void TouchCamera::KeepInBounds(const std::optional<glm::vec3>& centreBefore) {
    if (!(boundsMax.x > boundsMin.x && boundsMax.y > boundsMin.y)) return;
    const auto now = GroundCentre();
    if (!now) return;
    auto limit = [this](float value, float lo, float hi, std::optional<float> was) {
        lo -= boundsMargin;
        hi += boundsMargin;
        // A view already outside isn't snapped back: with bounds 0..10, margin 2 and a centre that
        // was at 15, the range is -2..15, so input can bring it nearer but not push it further.
        if (was) {
            lo = std::min(lo, *was);
            hi = std::max(hi, *was);
        }
        return std::clamp(value, lo, hi);
    };
    const float x = limit(now->x, boundsMin.x, boundsMax.x, centreBefore ? std::optional(centreBefore->x) : std::nullopt);
    const float z = limit(now->z, boundsMin.y, boundsMax.y, centreBefore ? std::optional(centreBefore->z) : std::nullopt);
    if (x != now->x || z != now->z) gameObject()->SetPosition(Position() + glm::vec3(x - now->x, 0.f, z - now->z));
}

glm::vec3 TouchCamera::Position() const { return gameObject()->Position(); }

void TouchCamera::EndMoves() {
    move_.Kill();
    gesture_ = Gesture::None;  // whatever a finger held is no longer under it
}

void TouchCamera::GlideTo(const glm::vec3& target) {
    const glm::vec3 here = Position();
    MoveTo(glm::vec3(target.x + framingOffset.x, here.y, target.z + framingOffset.z), kMoveSeconds);
}

// A position that isn't finite is ignored and leaves a running glide alone. Otherwise the earlier
// move and gesture end first, so two moves don't pull at the object; zero, negative or NaN seconds
// place it at once.
void TouchCamera::MoveTo(const glm::vec3& position, float seconds) {
    if (!Finite(position)) return;
    EndMoves();
    if (!(seconds > 0.f)) {
        gameObject()->SetPosition(position);
        return;
    }
    move_ = host().tweens.Move(gameObject(), position, seconds);
}

void TouchCamera::SetPosition(const glm::vec3& position) { MoveTo(position, 0.f); }

std::optional<float> TouchCamera::ZoomSize() const {
    Camera* cam = CameraOf();
    if (!cam) return std::nullopt;
    if (cam->orthographic) return cam->orthographicSize;
    const glm::vec3 forward = cam->Forward();
    const float height = Position().y - kGroundHeight;
    if (forward.y > -1e-4f || height <= 0.f) return std::nullopt;
    // Distance to the ground along the view times the tangent of half the angle: height 10,
    // forward.y -0.5 and 60 degrees give 20 * 0.577 = 11.5.
    return height / -forward.y * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
}

void TouchCamera::SetZoomSize(float size) {
    Camera* cam = CameraOf();
    const auto now = ZoomSize();
    if (!cam || !now || !(size > 0.f)) return;
    if (cam->orthographic) {
        cam->orthographicSize = size;
        return;
    }
    // Along the view, about the ground point at the centre of the screen.
    const float perSize = 1.f / std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    // Undoes the sum in ZoomSize: halving a size of 11.5 at 60 degrees moves 5.77 * 1.732 = 10
    // units forward, half the distance of 20.
    gameObject()->SetPosition(Position() + cam->Forward() * ((*now - size) * perSize));
}

void TouchCamera::ZoomTo(float size) {
    if (!std::isfinite(size)) return;
    SetZoomSize(std::clamp(size, zoomMin, zoomMax));
    gesture_ = Gesture::None;
}

void TouchCamera::SetMaxZoom(float size) {
    if (!(std::isfinite(size) && size > 0.f)) return;
    zoomMax = size;
    // Keeps zoomMin <= zoomMax, which std::clamp needs: lowering the maximum to 3 with a minimum
    // of 4 makes both 3.
    zoomMin = std::min(zoomMin, zoomMax);
    if (auto now = ZoomSize(); now && *now > zoomMax) SetZoomSize(zoomMax);
    gesture_ = Gesture::None;
}

// A lock stops pan, pinch, wheel and the double-tap home, while taps on targets and the game's own
// moves still work.
void TouchCamera::SetLocked(bool locked) {
    locked_ = locked;
    gesture_ = Gesture::None;
}

Camera* TouchCamera::CameraOf() const {
    // The game may command the view before this component's first frame.
    return camera_ ? camera_ : gameObject()->GetComponent<Camera>();
}

std::optional<glm::vec3> TouchCamera::GroundUnder(glm::vec2 screen) const {
    Camera* cam = CameraOf();
    if (!cam) return std::nullopt;
    const Ray ray = cam->ScreenPointToRay(screen);
    if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
    const float t = (kGroundHeight - ray.origin.y) / ray.direction.y;
    // Beyond the far plane the ground is out of sight, and points near the horizon would fling the view.
    if (!(t >= 0.f && t <= cam->farClipPlane)) return std::nullopt;
    return ray.GetPoint(t);
}

bool TouchCamera::KeepUnder(const glm::vec3& ground, glm::vec2 screen) {
    const auto now = GroundUnder(screen);
    if (!now) return false;
    // If x = 3 should be under the finger but x = 5 is, the camera moves by -2 in x; its height
    // stays.
    gameObject()->SetPosition(Position() + glm::vec3(ground.x - now->x, 0.f, ground.z - now->z));
    return true;
}

void TouchCamera::Update() {
    if (!CameraOf()) return;
    // Something else moved the view (a glide, the game): a held ground point is stale, take it again.
    if (Position() != lastPosition_) gesture_ = Gesture::None;
    // Goes before the gestures, which read overUi and dragging from fingers_, and runs while
    // locked so that taps still count.
    TrackFingers();
    if (locked_) {
        gesture_ = Gesture::None;
    } else {
        std::vector<const Touch*> live;
        for (const Touch& t : input().Touches())
            if (Live(t) && !fingers_[t.fingerId].overUi) live.push_back(&t);
        const float notches = input().ScrollDelta();
        if (live.empty() && (notches == 0.f || !std::isfinite(notches))) {
            // No finger and no wheel: the view stays where it is, and so inside the bounds it was in.
            gesture_ = Gesture::None;
            lastPosition_ = Position();
            return;
        }
        const auto centreBefore = GroundCentre();
        if (live.size() == 1)
            Pan(*live[0]);
        else if (live.size() >= 2)
            Pinch(*live[0], *live[1]);
        else
            gesture_ = Gesture::None;
        Wheel();
        KeepInBounds(centreBefore);
    }
    // Records the view with this frame's own changes, so that only moves made elsewhere show as a
    // difference next time.
    lastPosition_ = Position();
}

void TouchCamera::TrackFingers() {
    const auto& touches = input().Touches();
    const float tapDistance = kTapDistance * static_cast<float>(input().ScreenHeight());
    int live = 0;
    for (const Touch& t : touches) {
        auto it = fingers_.find(t.fingerId);
        // A reused finger id starts over on Began. Whether it is over the interface is decided
        // here and kept until it lifts, so a drag that starts on the interface doesn't pan.
        if (t.phase == TouchPhase::Began || it == fingers_.end()) {
            Finger f;
            f.start = t.position;
            f.overUi = host().ui.IsPointerOverUI(t.fingerId);
            it = fingers_.insert_or_assign(t.fingerId, f).first;
        }
        // Stays set even if the finger comes back to its start. On a screen 1080 high the limit is
        // 20 / 1920 * 1080 = 11.25 pixels.
        if (glm::length(t.position - it->second.start) > tapDistance) it->second.dragging = true;
        if (Live(t) && !it->second.overUi) ++live;
    }
    // Two fingers are no tap, even if neither moves; the mark also lets the one left after a pinch
    // pan without first travelling the tap distance.
    if (live >= 2)
        for (const Touch& t : touches) fingers_[t.fingerId].dragging = true;

    // The interface says what a tap is, so a tap means the same on a button and on the scene.
    for (const UiTap& tap : host().ui.Taps()) {
        // A tap's finger may have ended this frame, so its record has to last until the sweep
        // below.
        auto it = fingers_.find(tap.fingerId);
        const bool dragged = it != fingers_.end() && it->second.dragging;  // panned or pinched first
        if (tap.overInterface || dragged) continue;
        if (PickAt(tap.position))
            lastEmptyTap_.reset();
        else
            EmptyTap(tap.position);
    }
    // Fingers that ended, and any the front end lost track of.
    std::erase_if(fingers_, [&](const auto& entry) {
        for (const Touch& t : touches)
            if (t.fingerId == entry.first) return !Live(t);
        return true;
    });
}

void TouchCamera::Pan(const Touch& touch) {
    if (gesture_ != Gesture::Pan || panFinger_ != touch.fingerId || !grabbed_) {
        gesture_ = Gesture::Pan;
        panFinger_ = touch.fingerId;
        // The first frame only takes hold; if no ground is found here, grabbed_ stays empty and
        // later frames try again.
        grabbed_ = GroundUnder(touch.position);
        return;
    }
    if (!fingers_[touch.fingerId].dragging) return;
    move_.Kill();
    KeepUnder(*grabbed_, touch.position);
}

void TouchCamera::Pinch(const Touch& a, const Touch& b) {
    const glm::vec2 middle = (a.position + b.position) * 0.5f;
    const float distance = glm::length(a.position - b.position);
    if (gesture_ != Gesture::Pinch || pinchA_ != a.fingerId || pinchB_ != b.fingerId || !grabbed_) {
        gesture_ = Gesture::Pinch;
        pinchA_ = a.fingerId;
        pinchB_ = b.fingerId;
        pinchDistance_ = distance;
        grabbed_ = GroundUnder(middle);
        return;
    }
    const auto size = ZoomSize();
    if (!size || distance < kMinPinchPixels || pinchDistance_ < kMinPinchPixels) return;
    move_.Kill();
    // Fingers apart: closer in. The ground point between the fingers stays between them.
    SetZoomSize(std::clamp(*size * pinchDistance_ / distance, zoomMin, zoomMax));
    // The ratio covers one frame: size 10 with the fingers going from 100 to 200 pixels apart
    // gives 5, and the next frame starts from 200.
    pinchDistance_ = distance;
    // Comes after the zoom, which can shift the ground point between the fingers.
    KeepUnder(*grabbed_, middle);
}

void TouchCamera::Wheel() {
    const float notches = input().ScrollDelta();
    const auto size = ZoomSize();
    if (notches == 0.f || !std::isfinite(notches) || !size) return;
    move_.Kill();
    // Exponential steps cancel out: one notch in multiplies by 0.905, one out by 1.105, and both
    // together give the old size unless a limit cut in.
    SetZoomSize(std::clamp(*size * std::exp(-kWheelZoomPerNotch * notches), zoomMin, zoomMax));
    gesture_ = Gesture::None;
}

void TouchCamera::EmptyTap(glm::vec2 screen) {
    const double now = host().time.unscaledTime;
    const float near = kDoubleTapDistance * static_cast<float>(input().ScreenHeight());
    if (!locked_ && lastEmptyTap_ && now - lastEmptyTap_->time <= kDoubleTapSeconds &&
        glm::length(screen - lastEmptyTap_->at) <= near) {
        // Forgotten so that a third tap starts a new pair instead of sending the view home again.
        lastEmptyTap_.reset();
        GlideHome();
        return;
    }
    lastEmptyTap_ = EmptyTapAt{now, screen};
}

// Needs a camera; Update has checked for one before taps are read. Hit gives world distances
// because the ray's direction has unit length, so the smallest is the nearest box whatever its
// scale.
bool TouchCamera::PickAt(glm::vec2 screen) {
    const Ray ray = CameraOf()->ScreenPointToRay(screen);
    TapTarget* nearest = nullptr;
    float best = 0.f;
    for (TapTarget* target : scene().FindComponents<TapTarget>()) {
        if (!target->IsActiveAndEnabled() || !host().ui.TakesTaps(*target->gameObject())) continue;
        if (auto t = target->Hit(ray); t && (!nearest || *t < best)) {
            nearest = target;
            best = *t;
        }
    }
    if (!nearest) return false;
    // Runs after the search, so a bound call may add or remove targets without upsetting the loop.
    nearest->Tap();
    return true;
}

} // namespace engine

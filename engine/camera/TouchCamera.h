#pragma once
// The studio's touch camera, on the main camera's object. The player drags one finger to pan over the
// ground (the ground point under the finger stays under it), pinches or turns the wheel to zoom within
// [zoomMin, zoomMax], and taps to pick a TapTarget. Touches that start on the interface are left to it.
// The game moves the view with glides and moves, and can lock it against the player's moves and zooms;
// the lock leaves taps alone, so a locked view still lets the player pick a room.
//
// The zoom size is the half-height of the view at the ground: the orthographic size for an orthographic
// camera; for a perspective one, the camera moves along its view to change it.
#include <map>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/scene/Fields.h"
#include "engine/tween/Tweens.h"

namespace engine {

class TouchCamera : public Component {
public:
    static constexpr float kMoveSeconds = 0.3f;

    // Designer values.
    float zoomMin = 4.f;
    float zoomMax = 12.f;
    glm::vec3 framingOffset{0.f};  // added to a glide's target in x and z, so the target sits well on screen
    // The ground the player looks after, from [min x, min z] to [max x, max z]: the view's centre stays
    // over it or at most `boundsMargin` metres past its edge. No bounds while max is not above min.
    glm::vec2 boundsMin{0.f};
    glm::vec2 boundsMax{0.f};
    float boundsMargin = 3.f;

    static void DescribeFields(Fields<TouchCamera>& f);

    // Glides over 0.3 s to the target's x and z plus the framing offset, keeping the camera's height.
    void GlideTo(const glm::vec3& target);
    // Moves to exactly this position.
    void MoveTo(const glm::vec3& position, float seconds = kMoveSeconds);
    // At once, ending any glide or move.
    void SetPosition(const glm::vec3& position);
    glm::vec3 Position() const;
    // Back to the view of the first frame over 0.3 s; a double tap on empty ground asks for it too.
    void GlideHome();
    // Where the view's centre meets the ground; null when it does not.
    std::optional<glm::vec3> GroundCentre() const;

    // The largest zoom size; the current zoom is brought into the new range.
    void SetMaxZoom(float size);
    // At once, clamped to [zoomMin, zoomMax].
    void ZoomTo(float size);
    // Null when there is no camera, or a perspective one does not look down at the ground.
    std::optional<float> ZoomSize() const;

    // While locked the player's drags, pinches and wheel do nothing; the game's own moves still run.
    void SetLocked(bool locked);
    bool IsLocked() const { return locked_; }

    void Start() override;
    void Update() override;

private:
    struct Finger {
        glm::vec2 start{0.f};
        bool overUi = false;
        bool dragging = false;  // moved past the tap distance, or shared a pinch: no longer a tap
    };
    enum class Gesture { None, Pan, Pinch };

    Camera* CameraOf() const;
    std::optional<glm::vec3> GroundUnder(glm::vec2 screen) const;
    // Pans so that `ground` comes under the screen point; false when the point sees no ground.
    bool KeepUnder(const glm::vec3& ground, glm::vec2 screen);
    void SetZoomSize(float size);
    void EndMoves();
    void TrackFingers();
    void Pan(const Touch& touch);
    void Pinch(const Touch& a, const Touch& b);
    void Wheel();
    // False when no target took the tap.
    bool PickAt(glm::vec2 screen);
    void EmptyTap(glm::vec2 screen);
    // The player's move of this frame stops at the bounds; a view the game left outside may come back in.
    void KeepInBounds(const std::optional<glm::vec3>& centreBefore);

    Camera* camera_ = nullptr;
    bool locked_ = false;
    Tween move_;  // the game's glide or move under way
    glm::vec3 lastPosition_{0.f};
    std::map<int, Finger> fingers_;
    Gesture gesture_ = Gesture::None;
    int panFinger_ = -1;
    std::optional<glm::vec3> grabbed_;  // the ground point held under the finger or the pinch centre
    int pinchA_ = -1, pinchB_ = -1;
    float pinchDistance_ = 0.f;  // between the fingers at the last frame
    glm::vec3 home_{0.f};
    std::optional<float> homeZoom_;
    struct EmptyTapAt {
        double time = 0.0;
        glm::vec2 at{0.f};
    };
    std::optional<EmptyTapAt> lastEmptyTap_;
};

} // namespace engine

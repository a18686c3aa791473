#pragma once
// What the player did this frame. Events are queued by the front end (or an input script)
// and become visible to the game at the input step of the next frame.
//
// Screen coordinates, everywhere in the host (touches, the interface, the camera): pixels with the
// origin at the bottom-left corner and y pointing up, as the interface's anchored positions are.
// The front end flips its window's top-left y before queueing.
#include <set>
#include <string_view>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class KeyCode { Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Escape, Space };

std::optional<KeyCode> KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    glm::vec2 position{0.f};       // screen pixels, bottom-left origin
    glm::vec2 deltaPosition{0.f};  // since the last frame
};

class Input {
public:
    // Front end side.
    void QueueKeyDown(KeyCode key) { queuedKeys_.push_back(key); }
    // A finger's life: down, any moves, then up (or cancel). A finger that goes down and up before the
    // next input step still shows Began in one frame and Ended in the next, so quick taps are not lost.
    void QueueFingerDown(int fingerId, glm::vec2 position);
    void QueueFingerMove(int fingerId, glm::vec2 position);
    void QueueFingerUp(int fingerId);  // where the finger last was
    void QueueFingerUp(int fingerId, glm::vec2 position);
    void QueueFingerCancel(int fingerId);
    // Wheel or trackpad, in notches; positive away from the player.
    void QueueScroll(float delta) { queuedScroll_ += delta; }
    void SetScreenSize(int width, int height);

    // The input step of the frame.
    void BeginFrame();

    // Game side.
    bool GetKeyDown(KeyCode key) const { return keysDown_.count(key) != 0; }
    // This frame's touches in the order their fingers went down; ended and cancelled ones are seen
    // for one frame. An index out of range gives a cancelled touch of finger -1.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;
    float ScrollDelta() const { return scroll_; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

private:
    struct FingerEvent {
        enum class Kind { Down, Move, Up, Cancel };
        Kind kind;
        int fingerId;
        std::optional<glm::vec2> position;
    };
    void BeginTouches();

    std::vector<KeyCode> queuedKeys_;
    std::set<KeyCode> keysDown_;
    std::vector<FingerEvent> queuedFingers_;
    std::vector<Touch> touches_;
    float queuedScroll_ = 0.f;
    float scroll_ = 0.f;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
};

} // namespace engine

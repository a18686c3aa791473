#pragma once
// Tweens: values eased towards a target over time, stepped once a frame after the delayed calls.
//
//   host.tweens.Scale(door, glm::vec3(1.f), 0.2f).SetEase(Ease::OutBack).OnComplete([this] { Opened(); });
//   host.tweens.Move(arrow, top, 0.5f).SetLoops(-1, LoopType::Yoyo);
//   host.tweens.Kill(door);
//
// A tween reads its starting value when it first runs: in this frame's tween step when made before it,
// in the next frame's when made during it (an OnComplete), or after its delay. Tweens step in the order
// they were made.
//
// A tween on an object is linked to it: once the object is inactive or destroyed the tween is dropped
// without completing and never touches the object again, as routines end with their owner's object.
// Tweens on other targets (a colour, an anchored position) can be linked the same way with SetLink.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class Log;
class RectTransform;
struct Time;
class Tweens;

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop runs backwards
};

namespace detail {
struct TweenState;
}

// A handle on a tween. It stays safe to use after the tween has ended: it then does nothing.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // loops < 0: endless. A yoyo loop is one way, so (2, Yoyo) goes there and back.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // Real seconds, ignoring the time scale (menus shown while the game is paused).
    Tween& SetUnscaled(bool unscaled = true);
    // The key Kill finds it by; tweens on an object start with the object as their key.
    Tween& SetTarget(const void* key);
    // Dropped once this object is inactive or destroyed.
    Tween& SetLink(GameObject* object);
    // Called once when the tween reaches its end or is killed with completion; not when dropped.
    Tween& OnComplete(std::function<void()> callback);

    bool IsActive() const;
    void Kill(bool complete = false);

private:
    friend class Tweens;
    explicit Tween(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
    std::weak_ptr<detail::TweenState> state_;
};

class Tweens {
public:
    // The log hears about OnComplete callbacks that throw.
    explicit Tweens(const Log* log = nullptr);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // An object's transform. A null object gives a handle that does nothing.
    Tween Move(GameObject* object, const glm::vec3& worldPosition, float seconds);
    Tween LocalMove(GameObject* object, const glm::vec3& localPosition, float seconds);
    Tween Scale(GameObject* object, const glm::vec3& localScale, float seconds);
    Tween Scale(GameObject* object, float uniformScale, float seconds);
    // Along the shortest arc (slerp); world or local rotation, as a quaternion or as euler degrees.
    Tween Rotate(GameObject* object, const glm::quat& worldRotation, float seconds);
    Tween Rotate(GameObject* object, const glm::vec3& worldEulerDegrees, float seconds);
    Tween LocalRotate(GameObject* object, const glm::quat& localRotation, float seconds);
    Tween LocalRotate(GameObject* object, const glm::vec3& localEulerDegrees, float seconds);

    // A colour anywhere: its address is the key. Link it to the object that owns the colour.
    Tween Color(glm::vec4* target, const glm::vec4& to, float seconds);
    Tween Color(const void* key, const glm::vec4& from, const glm::vec4& to, float seconds,
                std::function<void(const glm::vec4&)> set);
    // Starts from `get()` when the tween first runs.
    Tween Color(const void* key, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                const glm::vec4& to, float seconds);
    // A rectangle's anchored position.
    Tween AnchorPos(glm::vec2* target, const glm::vec2& to, float seconds);
    Tween AnchorPos(const void* key, std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                    const glm::vec2& to, float seconds);
    // One axis (0 x, 1 y) of a rectangle's anchored position, the other left as it is: a sliding panel. A
    // slide already on the rectangle is killed first, or the two would fight and the longer would win.
    // Linked to the rectangle's object.
    Tween Slide(RectTransform* rect, int axis, float to, float seconds);
    // Any number (a fill amount, a counter).
    Tween Value(const void* key, float from, float to, float seconds, std::function<void(float)> set);

    // Ends every tween with this key (an object kills its transform tweens); with `complete`, each jumps
    // to its end value and calls OnComplete. Gives how many were ended.
    int Kill(const void* key, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(const void* key) const;
    std::size_t Count() const;

    // The tween step of the frame.
    void Step(const Time& time);

private:
    friend class Tween;
    using State = detail::TweenState;

    template <class V>
    Tween Make(const void* key, GameObject* link, std::function<V()> get, std::function<void(const V&)> set,
               const V& from, const V& to, float seconds);
    void Advance(State& s, float dt);
    void Finish(State& s);
    void End(State& s, bool complete);
    void Prune();
    void Report(const std::exception& e) const;

    const Log* log_;
    std::vector<std::shared_ptr<State>> tweens_;  // creation order
    int busy_ = 0;  // loops over tweens_ under way; pruning waits for them
};

} // namespace engine

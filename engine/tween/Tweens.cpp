/*
 * Runs value animations as a list of shared states that handles refer to weakly. Make appends a
 * state holding a typed track, and the track reads its starting value when the tween first runs.
 * Step then advances each live state in creation order, writing eased values through the track.
 * Ending a tween marks it dead, and Prune erases dead states once no loop over the list is under
 * way. Callbacks may therefore make or kill tweens in the middle of a loop without shifting its
 * indices.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

// How a tween reads and writes its value; made per value type.
struct Track {
    virtual ~Track() = default;
    virtual void Begin() = 0;
    virtual void Apply(float eased) = 0;
    virtual void ApplyEnd(bool atTarget) = 0;
};

// The list in Tweens owns this state and a Tween holds it weakly, so owner stays valid for any
// handle that can still lock it. Setters change it in place, even while the tween is running.
struct TweenState {
    Tweens* owner = nullptr;
    const void* key = nullptr;
    GameObject* link = nullptr;  // with its id and scene, to tell a live object from a freed address
    int linkId = 0;
    const Scene* linkScene = nullptr;
    float duration = 0.f;
    float delay = 0.f;
    double elapsed = 0.0;  // delay included
    Ease ease = Ease::OutQuad;
    int loops = 1;  // < 0: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool started = false;
    bool dead = false;
    std::function<void()> onComplete;
    std::unique_ptr<Track> track;
};

} // namespace detail

namespace {

using detail::TweenState;

// NaN, infinite and negative times become 0, which means no delay, or for a duration an immediate
// finish.
float Sane(float seconds) { return std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f; }

// t may lie outside [0, 1] for back and elastic curves, and the value then goes past either end:
// from 0 to 10 at t = 1.1 gives 11.
template <class V>
V Mix(const V& from, const V& to, float t) {
    return from + (to - from) * t;
}
// Blending the four components separately would not keep the rotation at unit length, so
// quaternions go along the arc instead.
template <>
glm::quat Mix(const glm::quat& from, const glm::quat& to, float t) {
    return glm::slerp(from, to, t);
}

template <class V>
struct ValueTrack final : detail::Track {
    std::function<V()> get;  // empty: `from` was given
    std::function<void(const V&)> set;
    V from{}, to{};
    // Called once, before the first Apply or ApplyEnd. With a getter, the `from` set by Make is a
    // placeholder until this point.
    void Begin() override {
        if (get) from = get();
    }
    void Apply(float eased) override { set(Mix(from, to, eased)); }
    // Exactly the end value: slerp and some curves land only near it.
    void ApplyEnd(bool atTarget) override { set(atTarget ? to : from); }
};

bool LinkAlive(const TweenState& s) {
    // The lookup goes by scene and id, and the link is dereferenced only after the pointers match.
    // The scene itself is dereferenced first, so it must still exist.
    if (!s.link) return true;
    // Ids are never reused, so a freed object's address taken by a new object does not pass.
    return s.linkScene->FindById(s.linkId) == s.link && s.link->ActiveInHierarchy();
}

// Where a finished tween rests: an odd count of yoyo legs ends at the target, an even one back at the start.
bool EndsAtTarget(const TweenState& s) { return !(s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0); }

glm::quat FromEulerDegrees(const glm::vec3& degrees) { return glm::quat(glm::radians(degrees)); }

// Only a rotation that is not unit is normalised, so a unit target is reached bit for bit.
glm::quat Unit(const glm::quat& q) {
    const float lengthSquared = glm::dot(q, q);
    return std::abs(lengthSquared - 1.f) > 1e-6f ? glm::normalize(q) : q;
}

} // namespace

// ---- the handle ----

Tween& Tween::SetEase(Ease ease) {
    // A value cast from outside the enum falls back to OutQuad, the same curve a new tween starts
    // with.
    const bool known = static_cast<int>(ease) >= 0 && static_cast<int>(ease) < kEaseCount;
    if (auto s = state_.lock()) s->ease = known ? ease : Ease::OutQuad;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = state_.lock()) {
        // Zero would mean no run at all, so it becomes 1; any negative count is stored as -1, and
        // 3 stays 3.
        s->loops = loops < 0 ? -1 : std::max(loops, 1);
        s->loopType = type == LoopType::Yoyo ? LoopType::Yoyo : LoopType::Restart;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto s = state_.lock()) s->delay = Sane(seconds);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto s = state_.lock()) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    if (auto s = state_.lock()) s->key = key;
    return *this;
}

Tween& Tween::SetLink(GameObject* object) {
    if (auto s = state_.lock()) {
        // Id and scene are recorded now, while the object is known to exist, for LinkAlive to
        // compare later. Null removes the link.
        s->link = object;
        s->linkId = object ? object->InstanceId() : 0;
        s->linkScene = object ? &object->GetScene() : nullptr;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto s = state_.lock()) s->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    // A tween still waiting out its delay counts as active.
    auto s = state_.lock();
    return s && !s->dead;
}

void Tween::Kill(bool complete) {
    if (auto s = state_.lock(); s && !s->dead) {
        // The locked pointer keeps the state alive while End runs its callback. Raising busy_
        // holds back pruning by any nested call until this one is done.
        Tweens& owner = *s->owner;
        ++owner.busy_;
        owner.End(*s, complete);
        --owner.busy_;
        owner.Prune();
    }
}

// ---- the facility ----

Tweens::Tweens(const Log* log) : log_(log) {}
Tweens::~Tweens() = default;

// Without a setter there is nothing to drive, so the handle is empty and nothing is listed. An
// empty `get` means that `from` is the real starting value. The value is not read or written here;
// that waits for the tween to run.
template <class V>
Tween Tweens::Make(const void* key, GameObject* link, std::function<V()> get, std::function<void(const V&)> set,
                   const V& from, const V& to, float seconds) {
    if (!set) return Tween();
    auto track = std::make_unique<ValueTrack<V>>();
    track->get = std::move(get);
    track->set = std::move(set);
    track->from = from;
    track->to = to;
    auto s = std::make_shared<TweenState>();
    s->owner = this;
    s->key = key;
    s->duration = Sane(seconds);
    s->track = std::move(track);
    tweens_.push_back(s);
    Tween handle(s);
    if (link) handle.SetLink(link);
    return handle;
}

Tween Tweens::Move(GameObject* o, const glm::vec3& to, float seconds) {
    if (!o) return Tween();
    // The object serves as key and link alike, so Kill(o) finds the tween and LinkAlive guards the
    // raw pointer captured by both lambdas. The empty `from` is replaced by the getter's value on
    // the first run.
    return Make<glm::vec3>(o, o, [o] { return o->Position(); }, [o](const glm::vec3& v) { o->SetPosition(v); }, {},
                           to, seconds);
}

Tween Tweens::LocalMove(GameObject* o, const glm::vec3& to, float seconds) {
    if (!o) return Tween();
    return Make<glm::vec3>(
        o, o, [o] { return o->transform.localPosition; }, [o](const glm::vec3& v) { o->transform.localPosition = v; },
        {}, to, seconds);
}

Tween Tweens::Scale(GameObject* o, const glm::vec3& to, float seconds) {
    if (!o) return Tween();
    return Make<glm::vec3>(
        o, o, [o] { return o->transform.localScale; }, [o](const glm::vec3& v) { o->transform.localScale = v; }, {},
        to, seconds);
}

Tween Tweens::Scale(GameObject* o, float to, float seconds) { return Scale(o, glm::vec3(to), seconds); }

Tween Tweens::Rotate(GameObject* o, const glm::quat& to, float seconds) {
    if (!o) return Tween();
    // The target is brought to unit length up front because ApplyEnd writes it unchanged as the
    // final rotation.
    return Make<glm::quat>(o, o, [o] { return o->Rotation(); }, [o](const glm::quat& q) { o->SetRotation(q); }, {},
                           Unit(to), seconds);
}

Tween Tweens::Rotate(GameObject* o, const glm::vec3& eulerDegrees, float seconds) {
    return Rotate(o, FromEulerDegrees(eulerDegrees), seconds);
}

Tween Tweens::LocalRotate(GameObject* o, const glm::quat& to, float seconds) {
    if (!o) return Tween();
    return Make<glm::quat>(
        o, o, [o] { return o->transform.localRotation; }, [o](const glm::quat& q) { o->transform.localRotation = q; },
        {}, Unit(to), seconds);
}

Tween Tweens::LocalRotate(GameObject* o, const glm::vec3& eulerDegrees, float seconds) {
    return LocalRotate(o, FromEulerDegrees(eulerDegrees), seconds);
}

Tween Tweens::Color(glm::vec4* target, const glm::vec4& to, float seconds) {
    if (!target) return Tween();
    // The pointer is captured raw and no link is set, so the colour must outlive the tween unless
    // the caller links or kills it.
    return Make<glm::vec4>(
        target, nullptr, [target] { return *target; }, [target](const glm::vec4& c) { *target = c; }, {}, to, seconds);
}

Tween Tweens::Color(const void* key, const glm::vec4& from, const glm::vec4& to, float seconds,
                    std::function<void(const glm::vec4&)> set) {
    // The getter is left empty so that Begin keeps the given `from`.
    return Make<glm::vec4>(key, nullptr, {}, std::move(set), from, to, seconds);
}

Tween Tweens::Color(const void* key, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                    const glm::vec4& to, float seconds) {
    // Make would take an empty getter to mean that `from` was given, and the tween would start
    // from the placeholder.
    if (!get) return Tween();
    return Make<glm::vec4>(key, nullptr, std::move(get), std::move(set), {}, to, seconds);
}

Tween Tweens::AnchorPos(glm::vec2* target, const glm::vec2& to, float seconds) {
    if (!target) return Tween();
    return Make<glm::vec2>(
        target, nullptr, [target] { return *target; }, [target](const glm::vec2& p) { *target = p; }, {}, to, seconds);
}

Tween Tweens::AnchorPos(const void* key, std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                        const glm::vec2& to, float seconds) {
    if (!get) return Tween();
    return Make<glm::vec2>(key, nullptr, std::move(get), std::move(set), {}, to, seconds);
}

Tween Tweens::Slide(RectTransform* rect, int axis, float to, float seconds) {
    if (!rect || axis < 0 || axis > 1) return Tween();
    // Kill goes by key alone, so this ends any tween keyed by the rectangle, on either axis,
    // without completing it.
    Kill(rect);
    // Both axes are filled in because the track works on a whole vec2, but the setter writes back
    // just the chosen one. The other can be moved by other code while the slide runs.
    glm::vec2 target = rect->anchoredPosition;
    target[axis] = to;
    return AnchorPos(
               rect, [rect] { return rect->anchoredPosition; },
               [rect, axis](const glm::vec2& at) { rect->anchoredPosition[axis] = at[axis]; }, target, seconds)
        .SetLink(rect->gameObject());
}

Tween Tweens::Value(const void* key, float from, float to, float seconds, std::function<void(float)> set) {
    // Checked here because the wrapping lambda below is never empty, so Make's own check could not
    // notice a missing setter.
    if (!set) return Tween();
    return Make<float>(key, nullptr, {}, [set = std::move(set)](const float& v) { set(v); }, from, to, seconds);
}

void Tweens::Finish(State& s) {
    s.dead = true;  // first: the callback may kill or make tweens
    try {
        // A tween completed during its delay has not read its start yet. An even yoyo comes to
        // rest there, so the value must be fetched before ApplyEnd.
        if (!s.started) {
            s.started = true;
            s.track->Begin();
        }
        s.track->ApplyEnd(EndsAtTarget(s));
        // The callback is moved out before it is called, so it cannot run twice. If the setter
        // above throws, it is not called.
        if (s.onComplete) std::exchange(s.onComplete, {})();
    } catch (const std::exception& e) {
        Report(e);
    }
}

void Tweens::Report(const std::exception& e) const {
    if (log_) log_->Write(std::string("Tween failed: ") + e.what());
}

// Ends a tween once; later calls return at the dead check. Completion is refused when the link is
// gone, since the setter could touch a freed object, and the tween is then just dropped.
void Tweens::End(State& s, bool complete) {
    if (s.dead) return;
    if (complete && LinkAlive(s))
        Finish(s);
    else
        s.dead = true;
}

namespace {

// A yoyo runs backwards on odd cycles. Below 2^53 a whole double's parity is its integer's; the remainder
// only for the rest (and a broken number), which it answers the same.
bool OddCycle(double cycle) {
    constexpr double kExactIntegers = 9007199254740992.0;
    if (cycle >= 0.0 && cycle < kExactIntegers) return (static_cast<std::int64_t>(cycle) & 1) == 1;
    return std::fmod(cycle, 2.0) == 1.0;
}

} // namespace

// With delay 0.5, duration 2 and elapsed 4, cycles is 1.75: one whole cycle done and t = 0.75. A
// yoyo turns that into 0.25 because cycle 1 runs backwards.
void Tweens::Advance(State& s, float dt) {
    // A negative or non-finite frame time adds nothing, so elapsed never runs back or becomes NaN.
    s.elapsed += std::isfinite(dt) && dt > 0.f ? dt : 0.f;
    if (s.elapsed < s.delay) return;
    if (!s.started) {
        s.started = true;
        s.track->Begin();
    }
    // Must come before the division below. It also ends an endless tween that has no duration.
    if (s.duration <= 0.f) return Finish(s);
    const double cycles = (s.elapsed - s.delay) / s.duration;
    // Time past the end is discarded and Finish writes the exact resting value. Endless tweens
    // have negative loops and skip this.
    if (s.loops > 0 && cycles >= s.loops) return Finish(s);
    const double cycle = std::floor(cycles);
    float t = static_cast<float>(cycles - cycle);
    // Flipped before easing, so the way back retraces the same curve.
    if (s.loopType == LoopType::Yoyo && OddCycle(cycle)) t = 1.f - t;
    s.track->Apply(Eased(s.ease, t));
}

void Tweens::Step(const Time& time) {
    ++busy_;
    // Tweens made by a callback in this step wait for the next one.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed afresh each turn, since a callback that makes a tween may reallocate the vector.
        std::shared_ptr<State> s = tweens_[i];  // a callback may kill it; keep it alive to the end of its turn
        if (s->dead) continue;
        // Checked before the track is touched and during the delay too, so an object switched off
        // while its tween waits loses that tween.
        if (!LinkAlive(*s)) {
            s->dead = true;
            continue;
        }
        try {
            Advance(*s, s->unscaled ? time.unscaledDeltaTime : time.deltaTime);
        } catch (const std::exception& e) {
            s->dead = true;  // a setter that throws once would throw every frame
            Report(e);
        }
    }
    --busy_;
    Prune();
}

// A Kill made from a callback inside Step still finds busy_ at 1 here and leaves the erasing to
// Step.
void Tweens::Prune() {
    if (busy_ > 0) return;  // a loop over the list is under way: its indices must hold
    std::erase_if(tweens_, [](const std::shared_ptr<State>& s) { return s->dead; });
}

int Tweens::Kill(const void* key, bool complete) {
    int ended = 0;
    ++busy_;
    // The count is fixed first, so tweens that a completion callback makes under the same key
    // survive this call.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<State> s = tweens_[i];
        if (s->dead || s->key != key) continue;
        End(*s, complete);
        ++ended;
    }
    --busy_;
    Prune();
    return ended;
}

void Tweens::KillAll(bool complete) {
    ++busy_;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<State> s = tweens_[i];
        // Dead entries need no test here, as End ignores them.
        End(*s, complete);
    }
    --busy_;
    Prune();
}

bool Tweens::IsTweening(const void* key) const {
    // Dead states can linger in the list until the next prune, so they have to be passed over.
    return std::any_of(tweens_.begin(), tweens_.end(), [key](const auto& s) { return !s->dead && s->key == key; });
}

std::size_t Tweens::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->dead; }));
}

} // namespace engine

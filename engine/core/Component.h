#pragma once
// A component: the game's behaviour attached to a scene object. The host calls the virtual steps.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Host;
class Scene;
class Log;
class Random;
class Input;
class PreferenceStore;
class ResourceStore;
struct Time;
class TriggerVolume;

class Component {
public:
    virtual ~Component() = default;

    // The creation step: once, when the host creates the component (at scene load, before any first frame).
    virtual void Awake() {}
    // The first-frame step: once, in the first frame the object is active.
    virtual void Start() {}
    // The per-frame step, while the object is active and the component enabled.
    virtual void Update() {}
    virtual void OnTriggerEnter(TriggerVolume& /*other*/) {}
    virtual void OnTriggerExit(TriggerVolume& /*other*/) {}
    // Sent with true when the application goes to the background, false when it comes back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    GameObject* gameObject() const { return gameObject_; }
    bool enabled = true;
    bool HasStarted() const { return started_; }
    // A per-frame step with nothing to do leaves the host's per-frame pass until it is switched on again
    // (by whatever gives it something to do); it keeps its place in scene order. On by default.
    void SetStepping(bool on);
    bool IsStepping() const { return stepping_; }
    inline bool IsActiveAndEnabled() const;  // defined with GameObject

    // Host services, for brevity in game code.
    Host& host() const;
    Scene& scene() const;
    const Time& time() const;
    Random& random() const;
    Input& input() const;
    PreferenceStore& prefs() const;
    ResourceStore& resources() const;
    void Log(std::string_view line) const;

    // Routines owned by this component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Delayed calls of a member, by the member itself: Invoke(&Room::Sort, 2.f).
    template <class T>
    void Invoke(void (T::*method)(), double delaySeconds) {
        T* self = static_cast<T*>(this);
        InvokeImpl(KeyOf(method), delaySeconds, -1.0, [self, method] { (self->*method)(); });
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), double delaySeconds, double repeatSeconds) {
        T* self = static_cast<T*>(this);
        InvokeImpl(KeyOf(method), delaySeconds, repeatSeconds, [self, method] { (self->*method)(); });
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) { CancelInvokeImpl(KeyOf(method)); }
    void CancelInvoke() { CancelInvokeImpl({}); }
    template <class T>
    bool IsInvoking(void (T::*method)()) const { return IsInvokingImpl(KeyOf(method)); }

private:
    friend class GameObject;
    friend class Scene;

    template <class M>
    static std::string KeyOf(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    void InvokeImpl(std::string key, double delay, double repeat, std::function<void()> call);
    void CancelInvokeImpl(const std::string& key);
    bool IsInvokingImpl(const std::string& key) const;

    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    // Most components have no per-frame step; the host leaves them out of its per-frame pass.
    bool hasUpdate_ = true;
    bool stepping_ = true;
    bool listed_ = false;   // in the scene's per-frame pass
    bool listing_ = false;  // started in the running first-frame pass, which lists it at its end
    // Only a few components answer trigger volumes; overlaps that nobody hears need not be followed.
    bool hearsTriggers_ = true;
    long createdFrame_ = 0;
    std::uint64_t sceneOrder_ = 0;  // object's place in the scene, then the component's place on it
};

// Whether T brings a per-frame step of its own, known from its type alone.
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;  // hidden from us: assume it does
}

// Whether T answers trigger volumes (either callback), known from its type alone.
template <class T>
constexpr bool OverridesTriggers() {
    if constexpr (requires { &T::OnTriggerEnter; &T::OnTriggerExit; })
        return !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(TriggerVolume&)> ||
               !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(TriggerVolume&)>;
    else
        return true;  // hidden from us: assume it does
}

} // namespace engine

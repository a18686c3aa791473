#pragma once
// What a scene has one of, kept where everyone can reach it (the wallet, the sound requests, the advert
// library's mediation): a component claims it for its scene, everyone reads it as a plain pointer, and
// the scene lets go of it when it ends, so nothing of one scene is reachable from the next (a test,
// a reload, a data check). Only for statics: the scene keeps the address until it ends.
#include "engine/core/Event.h"

namespace engine {

class Scene;

class SceneBound {
public:
    SceneBound() = default;
    SceneBound(const SceneBound&) = delete;
    SceneBound& operator=(const SceneBound&) = delete;

protected:
    ~SceneBound() = default;
    // The scene that ends this one's hold; a later claim by another scene takes it over.
    void BindTo(Scene& scene);
    void Unbind() { scene_ = nullptr; }

private:
    friend class Scene;
    virtual void SceneEnded() = 0;
    Scene* scene_ = nullptr;
};

template <class T>
class SceneSlot final : public SceneBound {
public:
    void Claim(T* value, Scene& scene) {
        value_ = value;
        BindTo(scene);
    }
    // Lets go before the scene ends, only while `value` still holds the slot.
    void Release(const T* value) {
        if (value_ != value) return;
        value_ = nullptr;
        Unbind();
    }

    T* get() const { return value_; }
    operator T*() const { return value_; }
    T* operator->() const { return value_; }

private:
    void SceneEnded() override { value_ = nullptr; }
    T* value_ = nullptr;
};

// An event whose subscribers all go when the scene it is bound to ends.
class SceneEvent final : public Event, public SceneBound {
public:
    using SceneBound::BindTo;

private:
    void SceneEnded() override { Clear(); }
};

} // namespace engine

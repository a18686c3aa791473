#pragma once
// A scene object: name, tag, active flag, place in the hierarchy, transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Scene;

struct Transform {
    glm::vec3 localPosition{0.f};
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale{1.f};
};

class GameObject {
public:
    GameObject(Scene& scene, std::string name, int instanceId);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Stable across runs for objects of the scene file; fresh and never reused for objects made at run time.
    int InstanceId() const { return instanceId_; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeKnown_ ? activeInHierarchy_ : WorkOutActivity(); }
    void SetActive(bool active);

    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    // Keeps the world pose when asked to, as the usual hosts do.
    void SetParent(GameObject* parent, bool keepWorldPose = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    GameObject* FindChild(std::string_view relativePath) const;
    // Path from the root, "Studio/Gym/Cover".
    std::string Path() const;

    Transform transform;
    // Inline for the many objects without a parent (people): no call for them in the crowd's loops.
    glm::vec3 Position() const { return parent_ ? PositionUnderParent() : transform.localPosition; }
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    // Position() and Rotation() in one walk up the hierarchy, the very same values.
    void WorldPose(glm::vec3& position, glm::quat& rotation) const {
        if (parent_) return PoseUnderParent(position, rotation);
        position = transform.localPosition;
        rotation = transform.localRotation;
    }
    void SetRotation(const glm::quat& world);
    glm::mat4 LocalToWorld() const;
    // A point of this object's space in the world, and back.
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0.f, 0.f, 1.f); }

    // Adds a component; its creation step runs when the scene says so (at load, or at once at run time).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        c->hasUpdate_ = OverridesUpdate<T>();
        c->hearsTriggers_ = OverridesTriggers<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // Game code asks for the same few kinds every frame; components are only ever added, so an
        // answer holds until the next one arrives.
        const std::type_info* kind = &typeid(T);
        for (const auto& [k, found] : lookups_)
            if (k == kind) return static_cast<T*>(found);
        T* found = nullptr;
        for (const auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_.emplace_back(kind, found);
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Some component of this object answers trigger volumes.
    bool HearsTriggers() const { return triggerListeners_ > 0; }

    Scene& GetScene() const { return *scene_; }

private:
    glm::vec3 PositionUnderParent() const;
    void PoseUnderParent(glm::vec3& position, glm::quat& rotation) const;
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void ForgetActivity();
    bool WorkOutActivity() const;

    Scene* scene_;
    std::string name_;
    int instanceId_;
    std::string tag_;
    std::uint64_t sceneIndex_ = 0;  // place in the scene's object list
    bool activeSelf_ = true;
    // ActiveInHierarchy, remembered until this object or one above it is switched or moved.
    mutable bool activeInHierarchy_ = true;
    mutable bool activeKnown_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int triggerListeners_ = 0;
    mutable std::vector<std::pair<const std::type_info*, void*>> lookups_;  // GetComponent's answers so far
    // The last world pose worked out for an object under a parent, with every local transform and parent
    // it came from: most objects asked for (seats, spots, rooms) have not moved since.
    struct PoseMemo {
        std::vector<std::pair<const GameObject*, Transform>> chain;  // this object first, then up
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    mutable std::unique_ptr<PoseMemo> pose_;
};

inline bool Component::IsActiveAndEnabled() const { return enabled && gameObject_ && gameObject_->ActiveInHierarchy(); }

} // namespace engine

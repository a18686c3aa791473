#pragma once
// The scene owns every object. Objects are kept in scene order (file order, then creation order),
// which is the order in which the host runs their steps.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class Host;
class SceneBound;

class Scene {
public:
    // Builds a template's objects under `parent` (may be null); gives the root.
    using TemplateFactory = std::function<GameObject*(Scene&, GameObject* parent)>;

    explicit Scene(Host& host) : host_(host) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Host& GetHost() const { return host_; }

    // instanceId 0 asks for a fresh run-time id.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr, int instanceId = 0);
    // Ids of the scene file must be unique; run-time ids start above the largest one.
    bool IsIdTaken(int instanceId) const { return byId_.count(instanceId) != 0; }

    GameObject* Find(std::string_view path) const;  // "Studio/Gym/Cover"
    GameObject* FindById(int instanceId) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    template <class T>
    T* FindComponent() const {
        for (const auto& o : objects_)
            if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            for (const auto& c : o->Components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    void AddTemplate(std::string name, TemplateFactory factory);
    bool HasTemplate(std::string_view name) const;
    // Creates a copy of a template at a world position: its creation steps run at once,
    // its first frame comes at the start of the next frame. Null when there is no such template.
    GameObject* Instantiate(std::string_view templateName, const glm::vec3& position,
                            const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f),
                            GameObject* parent = nullptr);

    // Runs the creation step of every component that has not had it yet, in scene order.
    void AwakePending();
    // The frame steps, in scene order.
    void RunFirstFrameSteps();
    void RunPerFrameSteps();
    void SendPause(bool paused);
    void SendQuit();

    // Called by objects.
    void OnRootsChanged(GameObject* object, GameObject* oldParent);
    void OnDeactivated(GameObject* object);
    // Something may have become active: switched on, or moved under another parent.
    void OnActivated() { ++activations_; }
    // Something went inactive by a move under an inactive parent, which ends no routine by itself.
    void OnQuietDeactivation() { ++quietDeactivations_; }
    const std::uint64_t* QuietDeactivations() const { return &quietDeactivations_; }
    void OnComponentAdded(Component* component);
    void SetStepping(Component* component, bool on);
    // An object switched on or off by its own flag: its steps join or leave the per-frame pass.
    void OnSwitched(GameObject* object);

private:
    friend class SceneBound;
    static bool InSceneOrder(const Component* a, const Component* b);
    // A started step is in the per-frame pass while it is stepping and its own object is switched on (one
    // under a switched-off parent stays, skipped, as most of the time only the object itself is switched).
    static bool BelongsInPass(const Component* c);
    void Relist(Component* c);

    Host& host_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::unordered_map<int, GameObject*> byId_;
    std::map<std::string, TemplateFactory, std::less<>> templates_;
    // Singletons and events claimed for this scene, let go of when it ends.
    std::vector<SceneBound*> bound_;
    int nextRuntimeId_ = 1;
    std::vector<Component*> pendingAwake_;
    // The frame passes walk these instead of every component of the scene, each in scene order.
    std::vector<Component*> unstarted_;
    std::vector<Component*> arrived_;   // added since the last first-frame pass, not yet in unstarted_
    std::vector<Component*> updaters_;  // started, with a per-frame step of their own
    std::vector<Component*> startedNow_;
    // Where the per-frame pass is, while it runs: components leaving or joining it keep it in step.
    std::size_t passAt_ = 0;
    const Component* passing_ = nullptr;  // the step running now, which has had its turn
    bool inPass_ = false;
    std::uint64_t activations_ = 0;
    std::uint64_t quietDeactivations_ = 0;
    std::uint64_t scannedActivations_ = 0;
    bool rescan_ = true;  // the last first-frame pass left someone waiting for more than activity
    bool live_ = false;   // creation steps of the loaded scene have run
    int building_ = 0;    // >0 while a template is being built
};

} // namespace engine

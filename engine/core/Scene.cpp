#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "engine/core/Host.h"
#include "engine/core/SceneSlot.h"

namespace engine {

namespace {

// A faulty component logs and is skipped; the game goes on.
template <class F>
void Guarded(Host& host, Component* c, const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        host.log.Write(std::string(step) + " of " + typeid(*c).name() + " on " + c->gameObject()->Path() +
                       " failed: " + e.what());
    }
}

} // namespace

Scene::~Scene() {
    // Components let go of singletons and events before anything is freed.
    for (auto& o : objects_)
        for (const auto& c : o->Components())
            if (c->awoken_) Guarded(host_, c.get(), "Destroy", [&c] { c->OnDestroy(); });
    // Whatever the destroy steps did, nothing claimed for this scene outlives it.
    for (SceneBound* bound : bound_)
        if (bound->scene_ == this) {
            bound->scene_ = nullptr;
            bound->SceneEnded();
        }
    objects_.clear();
}

void SceneBound::BindTo(Scene& scene) {
    if (scene_ == &scene) return;
    scene_ = &scene;
    if (std::find(scene.bound_.begin(), scene.bound_.end(), this) == scene.bound_.end()) scene.bound_.push_back(this);
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent, int instanceId) {
    // Run-time objects count down from -1 so they never meet the ids of the scene file.
    if (instanceId == 0) instanceId = -(nextRuntimeId_++);
    auto obj = std::make_unique<GameObject>(*this, std::move(name), instanceId);
    GameObject* raw = obj.get();
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    byId_[instanceId] = raw;
    roots_.push_back(raw);
    if (parent) raw->SetParent(parent, false);
    return raw;
}

GameObject* Scene::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (auto* root : roots_) {
        if (root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (auto* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* Scene::FindById(int instanceId) const {
    auto it = byId_.find(instanceId);
    return it == byId_.end() ? nullptr : it->second;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->CompareTag(tag) && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->CompareTag(tag) && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
}

void Scene::AddTemplate(std::string name, TemplateFactory factory) { templates_[std::move(name)] = std::move(factory); }

bool Scene::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject* Scene::Instantiate(std::string_view templateName, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) return nullptr;
    ++building_;
    GameObject* root = it->second(*this, parent);
    --building_;
    if (!root) return nullptr;
    root->SetPosition(position);
    root->SetRotation(rotation);
    AwakePending();
    return root;
}

void Scene::OnComponentAdded(Component* component) {
    component->createdFrame_ = host_.time.frameCount;
    pendingAwake_.push_back(component);
    arrived_.push_back(component);
    // Added by game code in a running scene: the creation step runs at once.
    if (live_ && building_ == 0) AwakePending();
}

void Scene::AwakePending() {
    live_ = true;
    // Creation steps may add components; take them in turn until none is left.
    while (!pendingAwake_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingAwake_);
        for (Component* c : batch) {
            if (c->awoken_) continue;
            c->awoken_ = true;
            Guarded(host_, c, "Creation", [c] { c->Awake(); });
        }
    }
}

bool Scene::InSceneOrder(const Component* a, const Component* b) { return a->sceneOrder_ < b->sceneOrder_; }

void Scene::RunFirstFrameSteps() {
    const long frame = host_.time.frameCount;
    if (!arrived_.empty()) {
        std::sort(arrived_.begin(), arrived_.end(), InSceneOrder);
        const auto middle = unstarted_.insert(unstarted_.end(), arrived_.begin(), arrived_.end());
        std::inplace_merge(unstarted_.begin(), middle, unstarted_.end(), InSceneOrder);
        arrived_.clear();
        rescan_ = true;
    }
    // Most of the waiting components sit on switched-off objects: while nothing has been switched on and
    // nobody waits for anything else, the last pass's answer still holds.
    if (!rescan_ && activations_ == scannedActivations_) return;
    scannedActivations_ = activations_;
    rescan_ = false;
    // Components added by these steps arrive in arrived_ and wait for the next frame, as their
    // creation frame says anyway.
    startedNow_.clear();
    bool anyStarted = false;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (c->started_) continue;
        if (!c->awoken_ || c->createdFrame_ >= frame) {
            rescan_ = true;
            continue;
        }
        if (!c->gameObject_->ActiveInHierarchy()) continue;
        if (!c->enabled) {
            rescan_ = true;  // a switch of its own, which only a look tells
            continue;
        }
        c->started_ = true;
        anyStarted = true;
        if (c->hasUpdate_) {
            c->listing_ = true;
            startedNow_.push_back(c);
        }
        Guarded(host_, c, "First frame", [c] { c->Start(); });
    }
    if (!anyStarted) return;
    std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
    // Listed as the first-frame steps left them: one whose object they switched off waits to be switched on.
    std::erase_if(startedNow_, [](Component* c) {
        c->listing_ = false;
        c->listed_ = BelongsInPass(c);
        return !c->listed_;
    });
    const auto middle = updaters_.insert(updaters_.end(), startedNow_.begin(), startedNow_.end());
    std::inplace_merge(updaters_.begin(), middle, updaters_.end(), InSceneOrder);
}

void Scene::RunPerFrameSteps() {
    // Only first-frame steps and components switching their stepping change the list; the latter keep
    // passAt_ right. One guard round the whole pass: a step that fails is logged and the pass goes on
    // after it, as if each were guarded.
    inPass_ = true;
    passAt_ = 0;
    Component* c = nullptr;
    while (passAt_ < updaters_.size()) {
        try {
            for (; passAt_ < updaters_.size(); ++passAt_) {
                c = updaters_[passAt_];
                passing_ = c;
                if (c->enabled && c->gameObject_->ActiveInHierarchy()) c->Update();
            }
        } catch (const std::exception& e) {
            host_.log.Write(std::string("Frame step of ") + typeid(*c).name() + " on " + c->gameObject()->Path() +
                            " failed: " + e.what());
            ++passAt_;
        }
    }
    inPass_ = false;
    passing_ = nullptr;
}

bool Scene::BelongsInPass(const Component* c) { return c->hasUpdate_ && c->stepping_ && c->gameObject_->ActiveSelf(); }

void Scene::SetStepping(Component* c, bool on) {
    if (c->stepping_ == on) return;
    c->stepping_ = on;
    Relist(c);
}

void Scene::OnSwitched(GameObject* object) {
    for (const auto& c : object->Components()) Relist(c.get());
}

void Scene::Relist(Component* c) {
    // Not started yet: the first-frame pass lists it then, if it belongs.
    if (!c->started_ || c->listing_) return;
    const bool belongs = BelongsInPass(c);
    if (belongs == c->listed_) return;
    c->listed_ = belongs;
    const auto at = std::lower_bound(updaters_.begin(), updaters_.end(), c, InSceneOrder);
    const std::size_t k = static_cast<std::size_t>(at - updaters_.begin());
    // During the pass, one before or at the current place has had its turn this frame (or is having it);
    // one after it gets its turn as it would have, had it never left.
    if (belongs) {
        updaters_.insert(at, c);
        if (inPass_ && (k <= passAt_ || c == passing_)) ++passAt_;
    } else if (at != updaters_.end() && *at == c) {
        updaters_.erase(at);
        if (inPass_ && k <= passAt_) --passAt_;  // wraps at 0 and comes back with the loop's step
    }
}

void Scene::SendPause(bool paused) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->ActiveInHierarchy()) continue;
        for (std::size_t j = 0; j < o->Components().size(); ++j) {
            Component* c = o->Components()[j].get();
            if (c->awoken_) Guarded(host_, c, "Pause", [c, paused] { c->OnApplicationPause(paused); });
        }
    }
}

void Scene::SendQuit() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->ActiveInHierarchy()) continue;
        for (std::size_t j = 0; j < o->Components().size(); ++j) {
            Component* c = o->Components()[j].get();
            if (c->awoken_) Guarded(host_, c, "Quit", [c] { c->OnApplicationQuit(); });
        }
    }
}

void Scene::OnRootsChanged(GameObject* object, GameObject* oldParent) {
    if (object->Parent() && !oldParent) roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    if (!object->Parent() && oldParent) roots_.push_back(object);
}

void Scene::OnDeactivated(GameObject* /*object*/) { host_.routines.StopInactiveOwners(); }

} // namespace engine

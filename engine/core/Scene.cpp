#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "engine/core/Host.h"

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
    objects_.clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent, int instanceId) {
    // Run-time objects count down from -1 so they never meet the ids of the scene file.
    if (instanceId == 0) instanceId = -(nextRuntimeId_++);
    auto obj = std::make_unique<GameObject>(*this, std::move(name), instanceId);
    GameObject* raw = obj.get();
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

void Scene::RunFirstFrameSteps() {
    const long frame = host_.time.frameCount;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->ActiveInHierarchy()) continue;
        const auto& comps = o->Components();
        for (std::size_t j = 0; j < comps.size(); ++j) {
            Component* c = comps[j].get();
            if (c->started_ || !c->awoken_ || !c->enabled || c->createdFrame_ >= frame) continue;
            if (!o->ActiveInHierarchy()) break;
            c->started_ = true;
            Guarded(host_, c, "First frame", [c] { c->Start(); });
        }
    }
}

void Scene::RunPerFrameSteps() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        const auto& comps = o->Components();
        for (std::size_t j = 0; j < comps.size(); ++j) {
            Component* c = comps[j].get();
            if (!c->started_ || !c->enabled || !o->ActiveInHierarchy()) continue;
            Guarded(host_, c, "Frame step", [c] { c->Update(); });
        }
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

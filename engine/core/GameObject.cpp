/*
 * Keeps the hierarchy, activity and poses of scene objects. World values are worked out on demand
 * by walking up the parents, and two of them are remembered in different ways. Activity is
 * forgotten explicitly when SetActive or SetParent changes it, while a remembered pose is checked
 * against the current chain at each use, so game code may write `transform` directly. Switching
 * and reparenting change the object first and tell the scene afterwards, so the scene sees the new
 * activity.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, int instanceId)
    : scene_(&scene), name_(std::move(name)), instanceId_(instanceId) {}

GameObject::~GameObject() = default;

bool GameObject::WorkOutActivity() const {
    // An object that is itself off gets its answer without asking its parent, so it can be known
    // below a parent that is not. That answer holds whatever happens above it.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->ActiveInHierarchy());
    activeKnown_ = true;
    return activeInHierarchy_;
}

void GameObject::ForgetActivity() {
    // A subtree already forgotten has nothing remembered below it either.
    if (!activeKnown_) return;
    activeKnown_ = false;
    for (GameObject* child : children_) child->ForgetActivity();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes; afterwards the old answer could not be told.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    ForgetActivity();
    scene_->OnSwitched(this);
    // Sent even when a parent is still off, whereas the deactivation below is sent only if the
    // object really was active.
    if (active) scene_->OnActivated();
    if (wasActive && !active) scene_->OnDeactivated(this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // The world pose has to be taken while the old parent is still in place.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const bool wasActive = ActiveInHierarchy();
    GameObject* old = parent_;
    if (old) old->children_.erase(std::remove(old->children_.begin(), old->children_.end(), this), old->children_.end());
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ForgetActivity();
    scene_->OnActivated();
    if (wasActive && !ActiveInHierarchy()) scene_->OnQuietDeactivation();
    scene_->OnRootsChanged(this, old);
    // Only position and rotation are restored. The local scale stays as it was, so the size in the
    // world changes if the parents' scales differ.
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order is scene order
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The index counts places after the object's own removal. With A, B, C, moving A to 2 leaves
    // B, C and inserts at the end: B, C, A. SetAsLastSibling passes 3 here, which is clamped to 2.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// An empty path gives this object. At each level the first child with the name is taken and there
// is no going back: if two children share a name and only the second has the next part, the result
// is null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* child : current->children_)
            if (child->name_ == part) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

glm::mat4 GameObject::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.f), transform.localPosition) * glm::mat4_cast(transform.localRotation) *
                      glm::scale(glm::mat4(1.f), transform.localScale);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

glm::vec3 GameObject::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = local;
    for (const GameObject* o = this; o; o = o->parent_)
        p = o->transform.localPosition + o->transform.localRotation * (o->transform.localScale * p);
    return p;
}

// Undoes TransformPoint from the root down, so the parent's inverse comes first. With no parent or
// rotation, position x 1 and scale 2, world x 5 gives (5 - 1) / 2 = 2, and TransformPoint gives 1
// + 2 * 2 = 5. No scale component may be zero.
glm::vec3 GameObject::InverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return (glm::inverse(transform.localRotation) * (p - transform.localPosition)) / transform.localScale;
}

// Points go through the chain of poses directly: people ask for positions far more often than for matrices.
glm::vec3 GameObject::PositionUnderParent() const {
    glm::vec3 p;
    glm::quat r;
    PoseUnderParent(p, r);
    return p;
}

void GameObject::SetPosition(const glm::vec3& world) {
    transform.localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat GameObject::Rotation() const {
    if (!parent_) return transform.localRotation;
    glm::vec3 p;
    glm::quat r;
    WorldPose(p, r);
    return r;
}

namespace {

// 3 + 4 + 3 floats leave no room for padding, whose bytes could differ between equal transforms
// and spoil the comparison.
static_assert(sizeof(Transform) == 10 * sizeof(float), "compared as plain bytes");

// Bit for bit, so that a remembered pose is only ever the one the same sums would give again.
bool SameBits(const Transform& a, const Transform& b) { return std::memcmp(&a, &b, sizeof(Transform)) == 0; }

} // namespace

void GameObject::PoseUnderParent(glm::vec3& position, glm::quat& rotation) const {
    if (!pose_) pose_ = std::make_unique<PoseMemo>();
    PoseMemo& memo = *pose_;
    // An entry is never null, so a hierarchy shorter than the memo's stops at a mismatch.
    const auto* entry = memo.chain.data();
    const auto* const end = entry + memo.chain.size();
    const GameObject* o = this;
    for (; entry != end; ++entry, o = o->parent_)
        if (entry->first != o || !SameBits(entry->second, o->transform)) break;
    // Both walks must end together. Entries used up with an object left mean a parent was added
    // above, or that the memo is new and empty.
    if (entry == end && !o) {
        position = memo.position;
        rotation = memo.rotation;
        return;
    }
    // The same sums as a walk up from this object, in the same order.
    memo.chain.clear();
    memo.chain.emplace_back(this, transform);
    glm::vec3 p = transform.localPosition;
    glm::quat r = transform.localRotation;
    for (o = parent_; o; o = o->parent_) {
        p = o->transform.localPosition + o->transform.localRotation * (o->transform.localScale * p);
        // The parent's rotation goes on the left, as it applies after the child's. Scale affects
        // the position only.
        r = o->transform.localRotation * r;
        memo.chain.emplace_back(o, o->transform);
    }
    memo.position = position = p;
    memo.rotation = rotation = r;
}

void GameObject::SetRotation(const glm::quat& world) {
    // Chosen so that the parent's rotation times the local one gives `world` again.
    transform.localRotation = parent_ ? glm::inverse(parent_->Rotation()) * world : world;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // A remembered null may be wrong once this component is here.
    lookups_.clear();
    component->gameObject_ = this;
    // The object's place fills the high 32 bits and the component's the low ones, so sorting by
    // this number goes by object first: the second component of object 3 gets (3 << 32) | 1. It is
    // set before the scene hears of the component.
    component->sceneOrder_ = (sceneIndex_ << 32) | components_.size();
    Component* raw = component.get();
    if (raw->hearsTriggers_) ++triggerListeners_;
    components_.push_back(std::move(component));
    scene_->OnComponentAdded(raw);
}

} // namespace engine

/*
 * Turns touches into taps and button clicks. Step remembers where each finger went down and which
 * button it hit, follows its travel, and decides on release whether it was a tap. Hit tests walk
 * the interface's draw order backwards, so what is drawn last is found first. A tap focus can
 * limit which buttons respond, without affecting the recorded taps.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// How far a finger may wander and still tap, in reference pixels of a 1920-pixel-high screen.
constexpr float kTapSlop = 20.f;
constexpr float kReferenceHeight = 1920.f;

// Parents come before their children, so children lie on top; an inactive object hides its whole
// subtree.
void Walk(GameObject* o, std::vector<GameObject*>& out) {
    if (!o->ActiveSelf()) return;
    out.push_back(o);
    for (auto* child : o->Children()) Walk(child, out);
}

bool IsHitTarget(const GameObject& o) {
    for (const auto& c : o.Components()) {
        if (!c->enabled) continue;
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const Button*>(c.get())) return true;
    }
    return false;
}

} // namespace

std::vector<GameObject*> InterfaceDrawOrder(const Scene& scene) {
    std::vector<const Canvas*> canvases;
    for (const auto& o : scene.Objects()) {
        const auto* c = o->GetComponent<Canvas>();
        // A canvas nested in another is skipped here because the walk from its root canvas already
        // reaches it.
        if (c && c->enabled && o->ActiveInHierarchy() && RootCanvasOf(*o) == c) canvases.push_back(c);
    }
    // The stable sort keeps canvases of equal order in scene order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<GameObject*> out;
    for (const auto* c : canvases) Walk(c->gameObject(), out);
    return out;
}

glm::vec2 EventSystem::ScreenSize() const {
    return {static_cast<float>(input_.ScreenWidth()), static_cast<float>(input_.ScreenHeight())};
}

GameObject* EventSystem::RaycastAt(glm::vec2 point) const {
    const auto order = InterfaceDrawOrder(scene_);
    const glm::vec2 screen = ScreenSize();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!IsHitTarget(**it)) continue;
        // An object without a screen rectangle cannot be hit.
        auto rect = ScreenRectOf(**it, screen);
        if (rect && rect->Contains(point)) return *it;
    }
    return nullptr;
}

Button* EventSystem::ButtonAt(glm::vec2 point) const {
    // The topmost hit is often a child, such as a label, so the search climbs to the button around
    // it. A hit with no button above it yields null, even if another button lies underneath.
    for (GameObject* o = RaycastAt(point); o; o = o->Parent()) {
        for (const auto& c : o->Components())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->enabled) return b;
        if (RootCanvasOf(*o) == o->GetComponent<Canvas>() && o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(int fingerId) const {
    const Touch* t = input_.FindTouch(fingerId);
    return t && IsPointOverUI(t->position);
}

void EventSystem::Step() {
    taps_.clear();
    // Scales with screen height: at 960 pixels the slop is 20 * 960 / 1920 = 10 pixels.
    const float slop = kTapSlop * ScreenSize().y / kReferenceHeight;
    for (const Touch& t : input_.Touches()) {
        if (t.phase == TouchPhase::Began) {
            Press p;
            p.start = t.position;
            const GameObject* hit = RaycastAt(t.position);
            p.overInterface = hit != nullptr;
            // The button is kept by id rather than pointer, since it may be destroyed before the
            // finger lifts. Tap focus is checked at this moment, not on release.
            if (const Button* b = ButtonAt(t.position); b && TakesTaps(*b->gameObject()))
                p.button = b->gameObject()->InstanceId();
            presses_[t.fingerId] = p;
            continue;
        }
        auto it = presses_.find(t.fingerId);
        if (it == presses_.end()) continue;  // it began before we were watching
        Press& p = it->second;
        // The furthest distance is kept, so a finger that wanders off and comes back does not
        // count as a tap.
        p.travel = std::max(p.travel, glm::distance(t.position, p.start));
        if (t.phase == TouchPhase::Ended && p.travel <= slop) {
            taps_.push_back({t.fingerId, t.position, p.overInterface});
            Button* b = p.button ? ButtonAt(t.position) : nullptr;
            // The release must land on the button that was pressed; sliding onto another one
            // clicks neither.
            if (b && b->gameObject()->InstanceId() == *p.button) b->Press();
        }
        // Must stay last, as p refers into the erased entry.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) presses_.erase(it);
    }
}

void EventSystem::SetTapFocus(std::vector<const GameObject*> objects) {
    std::erase(objects, nullptr);
    focus_ = std::move(objects);
    // Kept apart from the list, because a focus on no objects blocks every button while no focus
    // blocks none.
    focused_ = true;
}

void EventSystem::ClearTapFocus() {
    focus_.clear();
    focused_ = false;
}

bool EventSystem::TakesTaps(const GameObject& object) const {
    if (!focused_) return true;
    // Focusing a panel covers everything beneath it, since any ancestor in the list is enough.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (std::find(focus_.begin(), focus_.end(), o) != focus_.end()) return true;
    return false;
}

std::optional<glm::vec2> EventSystem::ScreenPointOf(const std::string& path, std::string& why) const {
    const GameObject* o = scene_.Find(path);
    if (!o) {
        why = "no object has that path";
        return std::nullopt;
    }
    std::optional<glm::vec2> point;
    if (auto rect = ScreenRectOf(*o, ScreenSize())) {
        point = rect->Center();
    } else if (!worldToScreen) {
        why = "it is not on a canvas and there is no main camera";
        return std::nullopt;
    } else if (!(point = worldToScreen(o->Position()))) {
        why = "it is behind the main camera";
        return std::nullopt;
    }
    const glm::vec2 screen = ScreenSize();
    // The right and bottom edges are outside: on a 1080-wide screen x = 1079.5 passes and 1080
    // does not. The negated form turns away NaN as well.
    if (!(point->x >= 0.f && point->y >= 0.f && point->x < screen.x && point->y < screen.y)) {
        why = "it is off the screen, at (" + std::to_string(std::lround(point->x)) + ", " +
              std::to_string(std::lround(point->y)) + ")";
        return std::nullopt;
    }
    return point;
}

} // namespace engine

/*
 * Turns anchors, pivot and scale into positions on screen. PlaceOnScreen climbs to the root canvas
 * and composes the placements on the way back down; the rectangle queries and SetScreenPosition
 * all rest on it, so each call works from the current values and nothing is cached.
 */
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// A canvas nested under another is not a root and is laid out like any other element.
bool IsCanvasRoot(const GameObject& o) {
    return o.GetComponent<Canvas>() && RootCanvasOf(o) == o.GetComponent<Canvas>();
}

// The element's pivot point and size in its parent's local units.
struct Layout {
    glm::vec2 pivotPoint;
    glm::vec2 size;
};

// In a parent from 0 to 800, anchors 0 and 1 with sizeDelta -40, pivot 0.5 and anchoredPosition 0
// give a pivot point of 400 and a size of 760.
Layout LayOut(const RectTransform& rt, const UiRect& parent) {
    const glm::vec2 lo = parent.min + rt.anchorMin * parent.Size();
    const glm::vec2 hi = parent.min + rt.anchorMax * parent.Size();
    return {lo + (hi - lo) * rt.pivot + rt.anchoredPosition, hi - lo + rt.sizeDelta};
}

} // namespace

UiRect UiPlacement::ScreenRect() const {
    const glm::vec2 a = origin + scale * local.min;
    const glm::vec2 b = origin + scale * local.max;
    // A negative scale swaps the corners, so they are sorted again.
    return {glm::min(a, b), glm::max(a, b)};
}

const Canvas* RootCanvasOf(const GameObject& object) {
    const Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

std::optional<UiPlacement> PlaceOnScreen(const GameObject& object, glm::vec2 screenSize) {
    if (IsCanvasRoot(object)) {
        UiPlacement p;
        p.canvas = object.GetComponent<Canvas>();
        const float scale = p.canvas->ScaleFactor(screenSize);
        p.scale = glm::vec2(scale);
        // Dividing by the scale gives canvas units: 1920 pixels at scale 2 are 960 units.
        p.local = {glm::vec2(0.f), screenSize / scale};
        return p;
    }
    if (!object.Parent()) return std::nullopt;
    auto parent = PlaceOnScreen(*object.Parent(), screenSize);
    if (!parent) return std::nullopt;
    const auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return parent;
    const Layout l = LayOut(*rt, parent->local);
    UiPlacement p;
    p.canvas = parent->canvas;
    p.origin = parent->origin + parent->scale * l.pivotPoint;
    p.scale = parent->scale * glm::vec2(object.transform.localScale.x, object.transform.localScale.y);
    // The pivot is the local zero: 100 units with pivot 0.25 run from -25 to 75.
    p.local = {-l.size * rt->pivot, l.size * (glm::vec2(1.f) - rt->pivot)};
    return p;
}

std::optional<UiRect> ScreenRectOf(const GameObject& object, glm::vec2 screenSize) {
    auto p = PlaceOnScreen(object, screenSize);
    if (!p) return std::nullopt;
    return p->ScreenRect();
}

glm::vec2 RectTransform::ScreenSize() const {
    return {static_cast<float>(input().ScreenWidth()), static_cast<float>(input().ScreenHeight())};
}

UiRect RectTransform::Rect() const {
    auto p = PlaceOnScreen(*gameObject(), ScreenSize());
    return p ? p->local : UiRect{};
}

UiRect RectTransform::ScreenRect() const { return ScreenRectOf(*gameObject(), ScreenSize()).value_or(UiRect{}); }

void RectTransform::SetScreenPosition(glm::vec2 screenPoint) {
    const GameObject* parent = gameObject()->Parent();
    auto p = parent ? PlaceOnScreen(*parent, ScreenSize()) : std::nullopt;
    if (!p || p->scale.x == 0.f || p->scale.y == 0.f) return;  // not on a canvas, or squashed flat
    const glm::vec2 local = (screenPoint - p->origin) / p->scale;
    // The anchored position adds one to one to the pivot point in parent units, so adding the gap
    // between the wanted and present points works for any anchors.
    anchoredPosition += local - LayOut(*this, p->local).pivotPoint;
}

void RectTransform::DescribeFields(Fields<RectTransform>& f) {
    f.Add("anchorMin", &RectTransform::anchorMin)
        .Add("anchorMax", &RectTransform::anchorMax)
        .Add("pivot", &RectTransform::pivot)
        .Add("sizeDelta", &RectTransform::sizeDelta)
        .Add("anchoredPosition", &RectTransform::anchoredPosition);
}

} // namespace engine

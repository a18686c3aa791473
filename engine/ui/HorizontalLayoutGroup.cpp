/*
 * Places the active children one after another along x and skips the pass while nothing it depends
 * on has changed. Each Update asks Unchanged, which holds the live children against the record in
 * placed_; on a difference, Arrange writes the rectangles and renews that record.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr glm::vec2 kRowAnchor(0.f, 0.5f);  // the left middle of the group

// Bit for bit, so that a skipped pass is only ever one that would have written the same values.
bool Same(const glm::vec2& a, const glm::vec2& b) {
    // A NaN equals itself here, so it does not force a pass every frame, while 0 and -0 count as
    // different.
    static_assert(sizeof(glm::vec2) == sizeof(std::uint64_t));
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool Same(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

} // namespace

void HorizontalLayoutGroup::Arrange() {
    float x = paddingLeft;
    const auto& children = gameObject()->Children();
    placed_.resize(children.size());
    for (std::size_t k = 0; k < children.size(); ++k) {
        GameObject* child = children[k];
        auto* rt = child->GetComponent<RectTransform>();
        Placed& p = placed_[k];
        // Recorded before the skip below, so that a child switched on later, or given a rectangle,
        // is noticed.
        p = {child, rt, child->Components().size(), child->ActiveSelf()};
        if (!rt || !child->ActiveSelf()) continue;
        // Anchored at the left middle of the group, the child's size is its sizeDelta.
        rt->anchorMin = rt->anchorMax = kRowAnchor;
        const glm::vec2 size = rt->sizeDelta;
        // With paddingLeft 10, spacing 20 and two children 100 wide with pivot x 0.5, the first
        // lands at 60 and the second at 180. A 40 high child with pivot y 0 gets -20, which keeps
        // it centred.
        rt->anchoredPosition = {x + rt->pivot.x * size.x, (rt->pivot.y - 0.5f) * size.y};
        x += size.x + spacing;
        p.size = size;
        p.pivot = rt->pivot;
        p.position = rt->anchoredPosition;
    }
    placedSpacing_ = spacing;
    placedPadding_ = paddingLeft;
    arranged_ = true;
}

bool HorizontalLayoutGroup::Unchanged() const {
    if (!arranged_ || !Same(spacing, placedSpacing_) || !Same(paddingLeft, placedPadding_)) return false;
    const auto& children = gameObject()->Children();
    if (children.size() != placed_.size()) return false;
    for (std::size_t k = 0; k < children.size(); ++k) {
        const Placed& p = placed_[k];
        const GameObject* child = children[k];
        // Children are compared place by place, so swapped siblings count as a change.
        if (child != p.child || child->ActiveSelf() != p.active) return false;
        if (!p.rect) {
            if (child->Components().size() != p.components) return false;
            continue;
        }
        // An inactive child takes no room in the row, so edits to its rectangle can wait until it
        // is switched on.
        if (!p.active) continue;
        const RectTransform& rt = *p.rect;
        if (!Same(rt.sizeDelta, p.size) || !Same(rt.pivot, p.pivot) || !Same(rt.anchoredPosition, p.position) ||
            !Same(rt.anchorMin, kRowAnchor) || !Same(rt.anchorMax, kRowAnchor))
            return false;
    }
    return true;
}

void HorizontalLayoutGroup::Update() {
    if (!Unchanged()) Arrange();
}

void HorizontalLayoutGroup::DescribeFields(Fields<HorizontalLayoutGroup>& f) {
    f.Add("spacing", &HorizontalLayoutGroup::spacing).Add("paddingLeft", &HorizontalLayoutGroup::paddingLeft);
}

} // namespace engine

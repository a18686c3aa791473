#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Arrange() {
    float x = paddingLeft;
    for (GameObject* child : gameObject()->Children()) {
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt || !child->ActiveSelf()) continue;
        // Anchored at the left middle of the group, the child's size is its sizeDelta.
        rt->anchorMin = rt->anchorMax = glm::vec2(0.f, 0.5f);
        const glm::vec2 size = rt->sizeDelta;
        rt->anchoredPosition = {x + rt->pivot.x * size.x, (rt->pivot.y - 0.5f) * size.y};
        x += size.x + spacing;
    }
}

void HorizontalLayoutGroup::DescribeFields(Fields<HorizontalLayoutGroup>& f) {
    f.Add("spacing", &HorizontalLayoutGroup::spacing).Add("paddingLeft", &HorizontalLayoutGroup::paddingLeft);
}

} // namespace engine

#pragma once
// Lays the active children of an interface element out in a row, left to right in sibling order, each
// centred on the element's height: reordering the siblings reorders what the player sees (a list of
// entries sorted by code). Children keep their own sizes; each frame step places them again.
//
//   {"type": "HorizontalLayoutGroup", "spacing": 20, "paddingLeft": 10}
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class RectTransform;

class HorizontalLayoutGroup : public Component {
public:
    // Designer values, in canvas units.
    float spacing = 0.f;
    float paddingLeft = 0.f;

    // Places the children now; the frame step does the same.
    void Arrange();

    // The row is placed again only when something it reads or wrote differs from the last time; the
    // children end up where a full pass would put them either way.
    void Update() override;

    static void DescribeFields(Fields<HorizontalLayoutGroup>& f);

private:
    // What the last pass read of a child, and where it put it.
    struct Placed {
        const GameObject* child = nullptr;
        RectTransform* rect = nullptr;     // null: the child had no rectangle then
        std::size_t components = 0;        // the child's count of components then, for a rectangle added later
        bool active = false;
        glm::vec2 size{0.f};
        glm::vec2 pivot{0.f};
        glm::vec2 position{0.f};
    };
    bool Unchanged() const;

    std::vector<Placed> placed_;
    float placedSpacing_ = 0.f;
    float placedPadding_ = 0.f;
    bool arranged_ = false;
};

} // namespace engine

#pragma once
// Lays the active children of an interface element out in a row, left to right in sibling order, each
// centred on the element's height: reordering the siblings reorders what the player sees (a list of
// entries sorted by code). Children keep their own sizes; each frame step places them again.
//
//   {"type": "HorizontalLayoutGroup", "spacing": 20, "paddingLeft": 10}
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class HorizontalLayoutGroup : public Component {
public:
    // Designer values, in canvas units.
    float spacing = 0.f;
    float paddingLeft = 0.f;

    // Places the children now; the frame step does the same.
    void Arrange();

    void Update() override { Arrange(); }

    static void DescribeFields(Fields<HorizontalLayoutGroup>& f);
};

} // namespace engine

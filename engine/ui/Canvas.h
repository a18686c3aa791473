#pragma once
// The root of an interface: everything under it is laid out in canvas units and drawn over the scene.
//
// Canvas units are reference pixels: the canvas is scaled so that its reference resolution fits the
// screen by the match rule, 0 = match the width, 1 = match the height (the default, for a portrait game:
// a taller or shorter phone keeps the interface's height and gains or loses width at the sides), values
// between blend the two on a log scale. A canvas inside another canvas is laid out as a plain element.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class Canvas : public Component {
public:
    // Designer values.
    glm::vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 1.f;
    int sortingOrder = 0;  // canvases with a higher order are drawn over lower ones

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactor(glm::vec2 screenSize) const;
    float ScaleFactor() const;
    // The canvas's own size in canvas units.
    glm::vec2 Size() const;

    static void DescribeFields(Fields<Canvas>& f);
};

} // namespace engine

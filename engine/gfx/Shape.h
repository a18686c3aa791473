#pragma once
// A solid in the world drawn by the renderer: a box, cylinder, sphere, capsule or flat quad, sized in metres
// around a centre in its object's space, in one colour. Headless runs never read it.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

enum class ShapeKind { Box, Cylinder, Sphere, Capsule, Quad };

class Shape : public Component {
public:
    // Designer values.
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1.f};    // full extents; a cylinder or capsule takes x as its diameter and y as its height
    glm::vec3 center{0.f};  // offset from the object's origin, in its own axes
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.f};
    bool castShadow = true;
    bool visible = true;

    static void DescribeFields(Fields<Shape>& f);
};

} // namespace engine

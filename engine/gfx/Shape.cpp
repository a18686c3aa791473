/*
 * Ties the names of a shape's designer values to its members.
 */
#include "engine/gfx/Shape.h"

#include <array>

namespace engine {

namespace {
// Each number is the value of the ShapeKind in that position, so both lists must change together.
constexpr std::array<EnumName, 5> kKinds{{{"box", 0}, {"cylinder", 1}, {"sphere", 2}, {"capsule", 3}, {"quad", 4}}};
} // namespace

void Shape::DescribeFields(Fields<Shape>& f) {
    f.Enum("kind", &Shape::kind, kKinds)
        .Add("size", &Shape::size)
        .Add("center", &Shape::center)
        .Color("color", &Shape::color)
        .Add("castShadow", &Shape::castShadow)
        .Add("visible", &Shape::visible);
}

} // namespace engine

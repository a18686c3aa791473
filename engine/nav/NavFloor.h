#pragma once
// A walkable floor: a rectangle at the object's world position, turned by its yaw; the floor's height is the
// object's height.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class NavFloor : public Component {
public:
    // Designer value, in metres: x and z span the rectangle, y is not used.
    glm::vec3 size{10.f, 0.f, 10.f};

    static void DescribeFields(Fields<NavFloor>& f);
};

} // namespace engine

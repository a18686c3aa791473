#pragma once
// A box that people walk around (walls, equipment): centred on the object's world position, turned by its yaw.
// It cuts the floors it stands on and those less than a person's height below it.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class NavObstacle : public Component {
public:
    // Designer value, in metres.
    glm::vec3 size{1.f, 1.f, 1.f};

    static void DescribeFields(Fields<NavObstacle>& f);
};

} // namespace engine

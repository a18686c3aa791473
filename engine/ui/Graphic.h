#pragma once
// What labels and images share: a colour, and whether a touch on them stops at the interface.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Graphic : public Component {
public:
    // Designer values.
    glm::vec4 color{1.f};
    // On: a touch over it is over the interface (the camera leaves it alone) and nothing behind it is hit.
    bool raycastTarget = true;
};

} // namespace engine

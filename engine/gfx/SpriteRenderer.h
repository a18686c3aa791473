#pragma once
// A flat picture in the world (an emoji bubble, a marker): a sprite by name, tinted, shown or not.
// The renderer draws it facing wherever its object faces.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    // Designer values.
    std::string sprite;  // a picture name; empty draws nothing
    glm::vec4 color{1.f};
    bool visible = true;

    static void DescribeFields(Fields<SpriteRenderer>& f);
};

} // namespace engine

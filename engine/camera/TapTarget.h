#pragma once
// Something in the scene the player can tap, such as a room: a box on its object. The touch camera
// picks the nearest box under a tap that is not on the interface and runs its bound calls.
//
//   {"type": "TapTarget", "size": [6, 3, 6], "center": [0, 1.5, 0], "onTap": "@Studio/Gym#RoomTriger.TapMe"}
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class TapTarget : public Component {
public:
    // Designer values: the box in the object's own axes, turned and scaled with the object.
    glm::vec3 size{1.f};
    glm::vec3 center{0.f};
    std::vector<Call> onTap;  // from the scene; game code may append its own

    static void DescribeFields(Fields<TapTarget>& f);

    // How far along the ray the box is first met; nothing when the ray misses it.
    std::optional<float> Hit(const Ray& ray) const;
    void Tap();
};

} // namespace engine

#pragma once
// Small shared helpers of the people's logic.
#include <glm/vec3.hpp>

#include "engine/core/Random.h"

namespace game {

struct Tools {
    // Anywhere inside the ball, not only on its surface. The host has no global random source, so the
    // caller passes its own.
    static glm::vec3 GetRandomPositionOnSphere(const glm::vec3& _center, float _radius, engine::Random& _random) {
        return _center + _random.InsideUnitSphere() * _radius;
    }
};

} // namespace game

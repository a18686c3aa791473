/*
 * Turns draws from one seeded engine into ranged numbers and sphere points; an empty range gives
 * min without advancing the engine.
 */
#include "engine/core/Random.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(engine_);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // uniform_real_distribution is half-open; nextafter makes the top reachable.
    std::uniform_real_distribution<float> dist(min, std::nextafter(max, max + 1.f));
    return std::min(dist(engine_), max);
}

glm::vec3 Random::OnUnitSphere() {
    std::normal_distribution<float> normal(0.f, 1.f);
    for (;;) {
        glm::vec3 v(normal(engine_), normal(engine_), normal(engine_));
        float len = glm::length(v);
        if (len > 1e-6f) return v / len;
    }
}

glm::vec3 Random::InsideUnitSphere() {
    // Volume grows with the cube of the radius, so the cube root spreads points evenly: a draw of
    // 0.125 gives radius 0.5.
    return OnUnitSphere() * std::cbrt(Range(0.f, 1.f));
}

} // namespace engine

#pragma once
// Seedable random source with the usual game-host range rules:
// integer ranges exclude the maximum, float ranges include both ends.
#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // [min, max); gives min when the range is empty.
    int Range(int min, int max);
    // [min, max]
    float Range(float min, float max);
    // [0, 1]
    float Value() { return Range(0.f, 1.f); }
    // A point on the surface of the unit sphere, uniformly spread.
    glm::vec3 OnUnitSphere();
    glm::vec3 InsideUnitSphere();

private:
    std::mt19937_64 engine_;
};

} // namespace engine

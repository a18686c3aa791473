#include "engine/camera/TapTarget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"

namespace engine {

void TapTarget::DescribeFields(Fields<TapTarget>& f) {
    f.Add("size", &TapTarget::size)
        .Add("center", &TapTarget::center)
        .Custom("onTap", [](TapTarget& t, const SceneJson& v, FieldContext& ctx) { DeferCalls(v, ctx, t.onTap); });
}

std::optional<float> TapTarget::Hit(const Ray& ray) const {
    const glm::mat4 toWorld = gameObject()->LocalToWorld();
    const float det = glm::determinant(toWorld);
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;  // a box scaled flat
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec3 origin(toLocal * glm::vec4(ray.origin, 1.f));
    const glm::vec3 direction(toLocal * glm::vec4(ray.direction, 0.f));
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const glm::vec3 lo = center - half, hi = center + half;

    // Slabs: the ray's parameter interval inside each pair of faces. The map to local space is affine,
    // so t means the same point in both spaces, and with a unit world direction it is a world distance.
    float enter = 0.f, leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / direction[axis];
        float t1 = (hi[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

void TapTarget::Tap() {
    const auto calls = onTap;  // a call may change the list
    for (const auto& call : calls)
        if (call) call();
}

} // namespace engine

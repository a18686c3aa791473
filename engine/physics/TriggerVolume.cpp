/*
 * Places a volume in the world and decides whether two placed volumes overlap. WorldBounds reduces
 * the object's transforms to a yawed box or a sphere plus axis-aligned bounds, and
 * RememberedWorldBounds reuses that result while the inputs stored in memo_ still match. Overlap
 * takes two such results, rejects on the axis-aligned bounds first, then picks a shape test. The
 * box code shares one yaw convention: in world x and z, a box's own x axis is (cosYaw, -sinYaw)
 * and its z axis (sinYaw, cosYaw). Awake and OnDestroy enter the volume in the physics lists and
 * take it out.
 */
#include "engine/physics/TriggerVolume.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"

namespace engine {

namespace {

struct WorldPlace {
    glm::vec3 position;
    glm::vec3 forward;
    glm::vec3 scale;
};

// Position, facing and size in the world in one walk up the hierarchy.
WorldPlace PlaceOf(const GameObject& o) {
    glm::vec3 position = o.transform.localPosition, scale = glm::abs(o.transform.localScale);
    glm::quat rotation = o.transform.localRotation;
    // Each turn takes the point one space up: scale, then rotate, then shift. A child at x = 1
    // under an unturned parent at x = 10 with scale 2 lands at 12. Positions use the signed scale,
    // sizes the absolute one, so mirroring moves a volume without turning its size negative.
    for (const GameObject* p = o.Parent(); p; p = p->Parent()) {
        const Transform& t = p->transform;
        position = t.localPosition + t.localRotation * (t.localScale * position);
        rotation = t.localRotation * rotation;
        scale *= glm::abs(t.localScale);
    }
    return {position, rotation * glm::vec3(0.f, 0.f, 1.f), scale};
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Half-width of a yawed box seen along the unit axis (x, z) in the ground plane.
float ProjectedRadius(const TriggerBounds& b, float x, float z) {
    // A square with half-sizes 1, turned by 45 degrees, reaches about 1.41 along world x: 0.71
    // from each term.
    const float alongX = std::abs(b.cosYaw * x - b.sinYaw * z);
    const float alongZ = std::abs(b.sinYaw * x + b.cosYaw * z);
    return b.halfSize.x * alongX + b.halfSize.z * alongZ;
}

bool BoxBox(const TriggerBounds& a, const TriggerBounds& b) {
    // The height interval is already known to overlap from the bounds; separate in the ground plane.
    const float dx = b.center.x - a.center.x, dz = b.center.z - a.center.z;
    // Two rectangles are apart exactly when a gap shows along one of their four side directions,
    // so a single such axis settles it. Distance equal to the summed reach counts as apart, as in
    // Overlap.
    const float axes[4][2] = {{a.cosYaw, -a.sinYaw}, {a.sinYaw, a.cosYaw}, {b.cosYaw, -b.sinYaw}, {b.sinYaw, b.cosYaw}};
    for (const auto& axis : axes) {
        const float distance = std::abs(dx * axis[0] + dz * axis[1]);
        if (distance >= ProjectedRadius(a, axis[0], axis[1]) + ProjectedRadius(b, axis[0], axis[1])) return false;
    }
    return true;
}

bool BoxSphere(const TriggerBounds& box, const TriggerBounds& sphere) {
    const glm::vec3 d = sphere.center - box.center;
    // Into the box's own axes, then the nearest point of the box.
    const glm::vec3 local(box.cosYaw * d.x - box.sinYaw * d.z, d.y, box.sinYaw * d.x + box.cosYaw * d.z);
    const glm::vec3 nearest = glm::clamp(local, -box.halfSize, box.halfSize);
    const glm::vec3 gap = local - nearest;
    return glm::dot(gap, gap) < sphere.radius * sphere.radius;
}

} // namespace

void TriggerVolume::DescribeFields(Fields<TriggerVolume>& f) {
    f.Enum("shape", &TriggerVolume::shape, kTriggerShapeNames)
        .Add("size", &TriggerVolume::size)
        .Add("center", &TriggerVolume::center)
        .Add("radius", &TriggerVolume::radius);
}

const std::string& TriggerVolume::Tag() const {
    static const std::string none;
    return gameObject() ? gameObject()->Tag() : none;
}

TriggerBounds TriggerVolume::WorldBounds() const {
    TriggerBounds b;
    const GameObject& o = *gameObject();
    // The yaw's cosine and sine straight from the facing, flattened.
    const WorldPlace place = PlaceOf(o);
    const glm::vec3& forward = place.forward;
    const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    // Facing straight up or down leaves no flat direction; yaw zero then avoids dividing by zero.
    b.cosYaw = flat > 0.f ? forward.z / flat : 1.f;
    b.sinYaw = flat > 0.f ? forward.x / flat : 0.f;
    const glm::vec3& scale = place.scale;
    const glm::vec3 offset = center * scale;
    b.center = place.position + glm::vec3(b.cosYaw * offset.x + b.sinYaw * offset.z, offset.y,
                                        -b.sinYaw * offset.x + b.cosYaw * offset.z);
    // A designer's negative or broken size makes a volume that overlaps nothing, never a crash.
    if (shape == TriggerShape::Sphere) {
        b.shape = TriggerShape::Sphere;
        b.radius = radius * std::max({scale.x, scale.y, scale.z});
        b.min = b.center - glm::vec3(b.radius);
        b.max = b.center + glm::vec3(b.radius);
        b.valid = std::isfinite(radius) && radius >= 0.f;
    } else {
        b.halfSize = size * scale * 0.5f;
        // Half-sizes (2, 1, 1) turned by 90 degrees give an extent of (1, 1, 2).
        const glm::vec3 extent(std::abs(b.cosYaw) * b.halfSize.x + std::abs(b.sinYaw) * b.halfSize.z, b.halfSize.y,
                               std::abs(b.sinYaw) * b.halfSize.x + std::abs(b.cosYaw) * b.halfSize.z);
        b.min = b.center - extent;
        b.max = b.center + extent;
        b.valid = Finite(size) && size.x >= 0.f && size.y >= 0.f && size.z >= 0.f;
    }
    // Good designer values can still overflow or meet a broken transform, so the results are
    // checked too.
    b.valid = b.valid && Finite(b.min) && Finite(b.max);
    return b;
}

namespace {

// Bits rather than ==, because a NaN never equals itself and would force a fresh calculation on
// every call.
template <class T>
bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

} // namespace

bool TriggerVolume::Remembered() const {
    const BoundsMemo& m = *memo_;
    if (!SameBits(m.shape, shape) || !SameBits(m.size, size) || !SameBits(m.center, center) || !SameBits(m.radius, radius))
        return false;
    std::size_t k = 0;
    const GameObject* o = gameObject();
    for (; o && k < m.chain.size(); o = o->Parent(), ++k)
        if (m.chain[k].first != o || !SameBits(m.chain[k].second, o->transform)) return false;
    // Both must run out together: with two stored links and an object that has since lost its
    // parent, k stops at 1 and the memo is stale.
    return !o && k == m.chain.size();
}

TriggerBounds TriggerVolume::RememberedWorldBounds() const {
    if (memo_ && Remembered()) return memo_->bounds;
    if (!memo_) memo_ = std::make_unique<BoundsMemo>();
    BoundsMemo& m = *memo_;
    m.chain.clear();
    for (const GameObject* o = gameObject(); o; o = o->Parent()) m.chain.emplace_back(o, o->transform);
    m.shape = shape;
    m.size = size;
    m.center = center;
    m.radius = radius;
    m.bounds = WorldBounds();
    return m.bounds;
}

bool TriggerVolume::Overlap(const TriggerBounds& a, const TriggerBounds& b) {
    if (!a.valid || !b.valid) return false;
    // Touching is not overlapping: rooms that share a wall do not trigger each other.
    for (int i = 0; i < 3; ++i)
        if (a.max[i] <= b.min[i] || b.max[i] <= a.min[i]) return false;
    const bool aBox = a.shape == TriggerShape::Box, bBox = b.shape == TriggerShape::Box;
    if (aBox && bBox) return BoxBox(a, b);
    if (aBox) return BoxSphere(a, b);
    if (bBox) return BoxSphere(b, a);
    const glm::vec3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) < r * r;
}

void TriggerVolume::Awake() {
    host().physics.Add(this);
    registered_ = true;
}

void TriggerVolume::OnDestroy() {
    // Physics keeps a bare pointer, so it must be dropped before the volume dies; during a step,
    // Remove also stops further callbacks for its pairs. The flag skips volumes that never woke.
    if (registered_) host().physics.Remove(this);
    registered_ = false;
}

} // namespace engine

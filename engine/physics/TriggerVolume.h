#pragma once
// A trigger volume: a box or a sphere on an object. The physics step tells every component of the two
// objects when volumes start or stop overlapping.
//
// Placement: the object's world position, its yaw (rotation about the vertical axis) and its world
// scale. Boxes ignore pitch and roll: every trigger in the studio stands upright, and keeping boxes
// level keeps the overlap tests two-dimensional plus a height interval.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"

namespace engine {

enum class TriggerShape { Box, Sphere };

inline constexpr std::array<EnumName, 2> kTriggerShapeNames{{{"box", 0}, {"sphere", 1}}};

// The volume as placed in the world this frame.
struct TriggerBounds {
    TriggerShape shape = TriggerShape::Box;
    glm::vec3 center{0.f};
    glm::vec3 halfSize{0.f};  // box, in its own axes
    float radius = 0.f;       // sphere
    float cosYaw = 1.f, sinYaw = 0.f;
    glm::vec3 min{0.f}, max{0.f};  // axis-aligned bounds for the broad phase
    bool valid = true;             // false for a volume placed at a broken position: overlaps nothing
};

class TriggerVolume : public Component {
public:
    // Designer values.
    TriggerShape shape = TriggerShape::Box;
    glm::vec3 size{1.f};
    glm::vec3 center{0.f};  // offset from the object, in its own axes
    float radius = 0.5f;

    static void DescribeFields(Fields<TriggerVolume>& f);

    // The object's tag, as trigger callbacks ask for it.
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const { return Tag() == tag; }

    TriggerBounds WorldBounds() const;
    // The same, remembered with everything it came from (every transform up the hierarchy and the volume's
    // own values, bit for bit): a listener (the door) is placed every frame and seldom moves.
    TriggerBounds RememberedWorldBounds() const;
    // True only when the volume certainly lies outside the box [lo, hi]: a cheap look, without its turn,
    // for volumes on objects at the top of the scene; false whenever it cannot tell.
    bool SurelyOutside(const glm::vec3& lo, const glm::vec3& hi) const;
    static bool Overlap(const TriggerBounds& a, const TriggerBounds& b);

    void Awake() override;
    void OnDestroy() override;

private:
    struct BoundsMemo {
        std::vector<std::pair<const GameObject*, Transform>> chain;  // the object first, then up
        TriggerShape shape = TriggerShape::Box;
        glm::vec3 size{0.f}, center{0.f};
        float radius = 0.f;
        TriggerBounds bounds;
    };
    bool Remembered() const;

    bool registered_ = false;
    mutable std::unique_ptr<BoundsMemo> memo_;
};

// In the header: the trigger step asks it of every volume every frame.
inline bool TriggerVolume::SurelyOutside(const glm::vec3& lo, const glm::vec3& hi) const {
    const GameObject& o = *gameObject();
    if (o.Parent()) return false;
    // However the object is turned, its offset and half-sizes along x and z add up to no more than this.
    const glm::vec3& s = o.transform.localScale;
    const float sx = std::abs(s.x), sy = std::abs(s.y), sz = std::abs(s.z);
    float aside = std::abs(center.x) * sx + std::abs(center.z) * sz, up = std::abs(center.y) * sy;
    if (shape == TriggerShape::Sphere) {
        // A broken scale makes broken bounds, which overlap nothing: leaving it out here changes nothing.
        const float r = radius * std::max(sx, std::max(sy, sz));
        aside += r;
        up += r;
    } else {
        aside += 0.5f * (std::abs(size.x) * sx + std::abs(size.z) * sz);
        up += 0.5f * std::abs(size.y) * sy;
    }
    const glm::vec3& p = o.transform.localPosition;
    // Room for rounding; a broken number fails every test below, so the volume is looked at in full.
    const float slack = 1e-3f + 1e-4f * (aside + up + std::abs(p.x) + std::abs(p.y) + std::abs(p.z));
    aside += slack;
    up += slack;
    return p.x - aside >= hi.x || p.x + aside <= lo.x || p.z - aside >= hi.z || p.z + aside <= lo.z ||
           p.y - up >= hi.y || p.y + up <= lo.y;
}

} // namespace engine

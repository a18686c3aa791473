/*
 * Works out how many screen pixels make one canvas unit, and from that the canvas's size in units.
 * The scene reader rejects settings that would break the calculation.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/input/Input.h"

namespace engine {

float Canvas::ScaleFactor(glm::vec2 screen) const {
    const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // Reference 1080x1920 on a 1080x2400 screen gives 1 for the width and 1.25 for the height; a
    // match of 0.5 gives about 1.118, their geometric mean.
    const float scale = std::exp2(logW + (logH - logW) * match);
    // A zero-sized screen ends up here as 0 or NaN; falling back to 1 keeps the division in Size
    // valid.
    return std::isfinite(scale) && scale > 0.f ? scale : 1.f;
}

float Canvas::ScaleFactor() const {
    return ScaleFactor({static_cast<float>(input().ScreenWidth()), static_cast<float>(input().ScreenHeight())});
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(static_cast<float>(input().ScreenWidth()), static_cast<float>(input().ScreenHeight())) / ScaleFactor();
}

void Canvas::DescribeFields(Fields<Canvas>& f) {
    f.Custom("referenceResolution",
             [](Canvas& self, const SceneJson& v, FieldContext&) {
                 const glm::vec2 r = ReadVec2(v);
                 // Written as a negated test so that NaN is rejected too.
                 if (!(r.x > 0.f && r.y > 0.f)) throw std::runtime_error("both sides must be positive");
                 self.referenceResolution = r;
             })
        .Custom("matchWidthOrHeight",
                [](Canvas& self, const SceneJson& v, FieldContext&) {
                    const float m = ReadFloat(v);
                    if (!(m >= 0.f && m <= 1.f)) throw std::runtime_error("expected a number from 0 (width) to 1 (height)");
                    self.matchWidthOrHeight = m;
                })
        .Add("sortingOrder", &Canvas::sortingOrder);
}

} // namespace engine

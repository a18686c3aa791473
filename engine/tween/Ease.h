#pragma once
// Easing curves for tweens, by the names game code knows them. The curves themselves are tweeny's.
#include <array>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased fraction for a fraction t of the way; t is clamped to [0, 1]. Back and elastic curves
// overshoot, so the result may leave [0, 1].
float Eased(Ease ease, float t);

std::string_view EaseName(Ease ease);

} // namespace engine

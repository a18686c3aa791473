// Easing curves: each name maps onto tweeny's curve of that name.
#include <cmath>
#include <cstdint>  // before tweeny, which needs it
#include <functional>
#include <limits>

#include <gtest/gtest.h>
#include <tweeny/tweeny.h>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using E = tweeny::easing;

// Only the type of the argument is used: it names the curve whose static run is called from 0 to
// 1. The lambda captures nothing, so a row does not depend on the object passed in.
template <class Curve>
std::function<float(float)> Of(const Curve&) {
    return [](float t) { return Curve::template run<float>(t, 0.f, 1.f); };
}

// Pairs an engine curve with the library function it must agree with.
struct Row {
    Ease ease;
    std::function<float(float)> tweeny;
};

// The tests look at the ease field and not at the position, so the order of rows is free.
const Row kRows[] = {
    {Ease::Linear, Of(E::linear)},
    {Ease::InSine, Of(E::sinusoidalIn)},       {Ease::OutSine, Of(E::sinusoidalOut)},
    {Ease::InOutSine, Of(E::sinusoidalInOut)}, {Ease::InQuad, Of(E::quadraticIn)},
    {Ease::OutQuad, Of(E::quadraticOut)},      {Ease::InOutQuad, Of(E::quadraticInOut)},
    {Ease::InCubic, Of(E::cubicIn)},           {Ease::OutCubic, Of(E::cubicOut)},
    {Ease::InOutCubic, Of(E::cubicInOut)},     {Ease::InQuart, Of(E::quarticIn)},
    {Ease::OutQuart, Of(E::quarticOut)},       {Ease::InOutQuart, Of(E::quarticInOut)},
    {Ease::InQuint, Of(E::quinticIn)},         {Ease::OutQuint, Of(E::quinticOut)},
    {Ease::InOutQuint, Of(E::quinticInOut)},   {Ease::InExpo, Of(E::exponentialIn)},
    {Ease::OutExpo, Of(E::exponentialOut)},    {Ease::InOutExpo, Of(E::exponentialInOut)},
    {Ease::InCirc, Of(E::circularIn)},         {Ease::OutCirc, Of(E::circularOut)},
    {Ease::InOutCirc, Of(E::circularInOut)},   {Ease::InBack, Of(E::backIn)},
    {Ease::OutBack, Of(E::backOut)},           {Ease::InOutBack, Of(E::backInOut)},
    {Ease::InElastic, Of(E::elasticIn)},       {Ease::OutElastic, Of(E::elasticOut)},
    {Ease::InOutElastic, Of(E::elasticInOut)}, {Ease::InBounce, Of(E::bounceIn)},
    {Ease::OutBounce, Of(E::bounceOut)},       {Ease::InOutBounce, Of(E::bounceInOut)},
};

TEST(Ease, EveryCurveIsTweenysAtSampleFractions) {
    // The build stops when the number of rows and kEaseCount differ, so a new curve cannot go
    // untested by being left out.
    static_assert(std::size(kRows) == engine::kEaseCount, "every curve has a row");
    for (const Row& row : kRows)
        for (float t : {0.f, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1.f})
            EXPECT_FLOAT_EQ(engine::Eased(row.ease, t), row.tweeny(t)) << engine::EaseName(row.ease) << " at " << t;
}

TEST(Ease, KnownValuesOfTheCommonCurves) {
    // Worked out by hand, without the library: 1 - 0.5² = 0.75, 0.5² = 0.25, 2 · 0.25² = 0.125 and
    // 1 - 0.5³ = 0.875.
    EXPECT_FLOAT_EQ(engine::Eased(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(engine::Eased(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(engine::Eased(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(engine::Eased(Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_GT(engine::Eased(Ease::OutBack, 0.7f), 1.f);  // overshoots before settling
}

TEST(Ease, FractionsOutsideTheRangeAreClamped) {
    // NaN has no nearest end to clamp to, so the test asks only for a finite result, whichever it
    // is.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Row& row : kRows) {
        EXPECT_FLOAT_EQ(engine::Eased(row.ease, 2.f), row.tweeny(1.f)) << engine::EaseName(row.ease);
        EXPECT_FLOAT_EQ(engine::Eased(row.ease, -1.f), row.tweeny(0.f)) << engine::EaseName(row.ease);
        EXPECT_TRUE(std::isfinite(engine::Eased(row.ease, nan))) << engine::EaseName(row.ease);
    }
    // 0.75 is OutQuad at one half; InQuad would give 0.25 and Linear 0.5.
    EXPECT_FLOAT_EQ(engine::Eased(static_cast<Ease>(99), 0.5f), 0.75f);  // an unknown curve eases as the default
}

} // namespace

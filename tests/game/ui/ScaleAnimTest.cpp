// The pulse: up by `size` over 0.4 s on an ease-in sine curve, back down, for ever.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "support/GameFixture.h"

namespace {

std::string Scene(float scale, const std::string& size) {
    return R"({"objects": [{"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"id": 2, "name": "Offer", "scale": )" + std::to_string(scale) + R"(,
         "components": [{"type": "RectTransform"}, {"type": "ScaleAnim")" + size + "}]}]}]}";
}

class Pulse : public test::GameFixture {
protected:
    engine::GameObject* Offer() const { return host->scene.Find("UI/Offer"); }
    // The smallest and largest uniform scale over some frames; every frame's scale must be uniform.
    std::pair<float, float> Range(int frames) {
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const glm::vec3 s = Offer()->transform.localScale;
            EXPECT_FLOAT_EQ(s.x, s.y);
            EXPECT_FLOAT_EQ(s.x, s.z);
            low = std::min(low, s.x);
            high = std::max(high, s.x);
        }
        return {low, high};
    }
};

TEST_F(Pulse, GrowsBySizeAndBackOnAnEaseInSineForEver) {
    struct Case {
        float scale;
        std::string size;
        float grows;
    };
    for (const Case& c : {Case{1.f, "", 0.3f}, Case{2.f, R"(, "size": 0.5)", 0.5f}}) {
        MakeHost();
        LoadScene(Scene(c.scale, c.size));
        // A quarter of the way up in time is far less than a quarter up in scale: the curve starts slowly.
        Seconds(0.2);
        const float eased = c.scale + c.grows * static_cast<float>(1 - std::cos(std::numbers::pi / 4));
        EXPECT_NEAR(Offer()->transform.localScale.x, eased, 0.02) << c.scale;
        // Many pulses later it still runs between the same two scales.
        Seconds(10);
        const auto [low, high] = Range(60);
        EXPECT_NEAR(low, c.scale, 0.005) << c.scale;
        EXPECT_NEAR(high, c.scale + c.grows, 0.005) << c.scale;
    }
}

TEST_F(Pulse, AnElementShownAgainPulsesAgainFromItsRestScale) {
    LoadScene(Scene(1.f, ""));
    Seconds(0.3);  // hidden halfway up
    Offer()->SetActive(false);
    Seconds(1);
    Offer()->SetActive(true);
    const auto [low, high] = Range(60);
    EXPECT_NEAR(low, 1.f, 0.005);
    EXPECT_NEAR(high, 1.3f, 0.005);
}

} // namespace

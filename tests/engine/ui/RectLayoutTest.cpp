// Interface rectangles: anchors, pivots and stretching through the parent chain, and the canvas
// scaled to other screens.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/Canvas.h"
#include "engine/scene/SceneError.h"
#include "engine/ui/RectTransform.h"
#include "UiFixture.h"

namespace {

using engine::RectTransform;
using engine::UiRect;

// One rectangle's layout values and the screen rectangle they must give. The name is also the
// object's name in the scene, so it must be unique among the panel's children. Screen y grows
// upwards.
struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    UiRect expected;  // on a 1080 x 1920 screen, inside a panel with 40-unit margins
};

// The panel spans x 40..1040 and y 40..1880. For TopLeft the anchor is (40, 1880), and adding (20,
// -30) puts the pivot at (60, 1850); as the pivot is the top left corner, 300 x 120 gives x
// 60..360 and y 1730..1850. On a stretched axis sizeDelta is added to the anchored span: TopBar is
// 1000 - 20 = 980 wide.
const Case kCases[] = {
    {"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0}, {{440, 910}, {640, 1010}}},
    {"TopLeft", {0, 1}, {0, 1}, {0, 1}, {300, 120}, {20, -30}, {{60, 1730}, {360, 1850}}},
    {"BottomRight", {1, 0}, {1, 0}, {1, 0}, {50, 50}, {-10, 10}, {{980, 50}, {1030, 100}}},
    {"TopBar", {0, 1}, {1, 1}, {.5f, 1}, {-20, 150}, {0, 0}, {{50, 1730}, {1030, 1880}}},
    {"Fill", {0, 0}, {1, 1}, {.2f, .7f}, {0, 0}, {10, 0}, {{50, 40}, {1050, 1880}}},
};

nlohmann::json Vec(glm::vec2 v) { return {v.x, v.y}; }

// Builds the scene from kCases, so a new row in the table is loaded and checked without further
// code. Tests set the screen size before loading and compare the resulting screen rectangles.
class RectLayout : public test::UiFixture {
protected:
    void LoadLayout(float match = 1.f) {
        nlohmann::json children = nlohmann::json::array();
        // Counts up from 11, clear of the ids 1 to 4 that the fixed objects use.
        int id = 10;
        for (const auto& c : kCases)
            children.push_back({{"id", ++id}, {"name", c.name},
                                {"components", {{{"type", "RectTransform"}, {"anchorMin", Vec(c.anchorMin)},
                                                 {"anchorMax", Vec(c.anchorMax)}, {"pivot", Vec(c.pivot)},
                                                 {"sizeDelta", Vec(c.sizeDelta)},
                                                 {"anchoredPosition", Vec(c.anchoredPosition)}}}}});
        // A pulsed group: its scale carries to its children about its pivot.
        children.push_back({{"id", 2}, {"name", "Group"}, {"scale", {2, 2, 1}},
                            {"components", {{{"type", "RectTransform"}}}},
                            {"children", {{{"id", 3}, {"name", "Dot"},
                                           {"components", {{{"type", "RectTransform"}, {"sizeDelta", {10, 10}},
                                                            {"anchoredPosition", {25, 0}}}}}}}}});
        // nlohmann::json reads a braced list as an object only when each entry is a pair starting
        // with a string, and otherwise as an array. The extra braces around a single component or
        // child make it a one-element array; dropping them changes the JSON.
        const nlohmann::json scene = {
            {"objects",
             {{{"id", 1}, {"name", "UI"},
               {"components", {{{"type", "Canvas"}, {"matchWidthOrHeight", match}}}},
               {"children", {{{"id", 4}, {"name", "Panel"},
                              {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                               {"sizeDelta", {-80, -80}}}}},
                              {"children", children}}}}}}}};
        Load(scene.dump());
    }
    UiRect ScreenRect(const std::string& path) const {
        return host->scene.Find("UI/Panel/" + path)->GetComponent<RectTransform>()->ScreenRect();
    }
    static void ExpectRect(const UiRect& got, const UiRect& want, const std::string& what) {
        EXPECT_NEAR(got.min.x, want.min.x, 1e-2f) << what;
        EXPECT_NEAR(got.min.y, want.min.y, 1e-2f) << what;
        EXPECT_NEAR(got.max.x, want.max.x, 1e-2f) << what;
        EXPECT_NEAR(got.max.y, want.max.y, 1e-2f) << what;
    }
};

TEST_F(RectLayout, AnchorsPivotsAndStretchPlaceRectanglesInTheirParent) {
    LoadLayout();
    for (const auto& c : kCases) ExpectRect(ScreenRect(c.name), c.expected, c.name);
    // The default 100 x 100 rectangle doubles about its centre (540, 960).
    ExpectRect(ScreenRect("Group"), {{440, 860}, {640, 1060}}, "scaled group");
    // The group's scale applies to offset and size alike: 25 becomes 50, so the dot's centre is at
    // x 590, and 10 x 10 becomes 20 x 20.
    ExpectRect(ScreenRect("Group/Dot"), {{580, 950}, {600, 970}}, "child of the scaled group");
}

TEST_F(RectLayout, TheCanvasScalesWithTheScreenByItsMatchRule) {
    host->input.SetScreenSize(540, 960);
    LoadLayout();
    for (const auto& c : kCases) ExpectRect(ScreenRect(c.name), {c.expected.min * 0.5f, c.expected.max * 0.5f}, c.name);

    // A taller phone: the height matches, so the interface keeps its height and loses width.
    MakeHost();
    host->input.SetScreenSize(1080, 2340);
    LoadLayout();
    // The scale is 1.21875 when the height is matched. Lengths in canvas units, such as the bar's
    // 50-unit side margins, are multiplied by it, while the centre stays at half the real screen.
    const float s = 2340.f / 1920.f;
    ExpectRect(ScreenRect("Centred"), {{540 - 100 * s, 1170 - 50 * s}, {540 + 100 * s, 1170 + 50 * s}}, "centred");
    const UiRect bar = ScreenRect("TopBar");
    EXPECT_NEAR(bar.min.x, 50 * s, 1e-2f);
    EXPECT_NEAR(1080.f - bar.max.x, 50 * s, 1e-2f);
    EXPECT_NEAR(2340.f - bar.max.y, 40 * s, 1e-2f);

    // Matching the width instead keeps the reference scale on that phone.
    MakeHost();
    host->input.SetScreenSize(1080, 2340);
    // Matching the width gives 1080 / 1080 = 1, so sizes keep their reference values and only the
    // centre moves up to y 1170.
    LoadLayout(0.f);
    ExpectRect(ScreenRect("Centred"), {{440, 1120}, {640, 1220}}, "width-matched");
}

TEST_F(RectLayout, AnElementMovedToAScreenPointPutsItsPivotThere) {
    host->input.SetScreenSize(540, 960);
    LoadLayout();
    auto* topLeft = host->scene.Find("UI/Panel/TopLeft")->GetComponent<RectTransform>();
    topLeft->SetScreenPosition({200.f, 300.f});
    // The pivot is the top left corner, so the left and top edges show where it landed.
    EXPECT_NEAR(topLeft->ScreenRect().min.x, 200.f, 1e-3f);
    EXPECT_NEAR(topLeft->ScreenRect().max.y, 300.f, 1e-3f);
    auto* dot = host->scene.Find("UI/Panel/Group/Dot")->GetComponent<RectTransform>();
    // The target has to be converted back through both the group's scale of 2 and the canvas scale
    // of 0.5.
    dot->SetScreenPosition({100.f, 700.f});
    EXPECT_NEAR(dot->ScreenCenter().x, 100.f, 1e-3f);
    EXPECT_NEAR(dot->ScreenCenter().y, 700.f, 1e-3f);
}

TEST_F(RectLayout, BadCanvasValuesAreDesignerErrors) {
    EXPECT_THROW(Load(R"({"objects": [{"id": 1, "name": "UI", "components": [
      {"type": "Canvas", "referenceResolution": [0, 1920]}]}]})"),
                 engine::SceneError);
    MakeHost();
    try {
        Load(R"({"objects": [{"id": 1, "name": "UI", "components": [{"type": "Canvas", "matchWidthOrHeight": 2}]}]})");
        FAIL();
    } catch (const engine::SceneError& e) {
        // Compares the whole message, so a change to its wording or to the path format fails here.
        EXPECT_STREQ(e.what(), "Scenes/Ui.json: object \"UI (Canvas)\", field \"matchWidthOrHeight\": "
                               "expected a number from 0 (width) to 1 (height)");
    }
}

} // namespace

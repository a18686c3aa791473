// Taps meet the interface: the front element under the finger takes the click, blockers stop it,
// and the camera can ask whether a finger is over the interface.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

// On a 1080 x 1920 screen: A spans x 340..740 (y 760..1160); its icon, drawn right after it, spans
// x 590..790; B, a later sibling, spans x 740..940 and so covers the icon's right end; the veil, a
// picture with no button, covers x 340..440 of A.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"id": 2, "name": "A", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
                                          {"type": "Image"}, {"type": "Button"}],
     "children": [{"id": 3, "name": "Icon", "components": [
       {"type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [150, 0]}, {"type": "Image"}]}]},
    {"id": 4, "name": "B", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [300, 0]}, {"type": "Button"}]},
    {"id": 5, "name": "Veil", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [-150, 0]}, {"type": "Image"}]}
  ]},
  {"id": 9, "name": "Studio", "position": [50, 0, 60]}
]})";

class EventSystemTest : public test::UiFixture {
protected:
    void LoadUi() {
        Load(kScene);
        RecordClicks();
    }
    template <class C>
    C* Get(const std::string& path) {
        return host->scene.Find(path)->GetComponent<C>();
    }
};

TEST_F(EventSystemTest, TheFrontElementUnderATapTakesTheClick) {
    struct Case {
        const char* what;
        std::function<void()> change;  // runs after the scene is loaded
        glm::vec2 at;
        const char* clicked;  // "" for none
    };
    const Case cases[] = {
        {"a later sibling covers an earlier one's child", {}, {765, 960}, "B"},
        {"a child without a button clicks its parent's", {}, {650, 960}, "A"},
        {"a button's own rectangle", {}, {500, 800}, "A"},
        {"a picture without a button blocks what is behind it", {}, {390, 960}, ""},
        {"a picture that is no target lets the tap through",
         [this] { Get<engine::Image>("UI/Veil")->raycastTarget = false; }, {390, 960}, "A"},
        {"an inactive button is not there",
         [this] { host->scene.Find("UI/B")->SetActive(false); }, {765, 960}, "A"},
        {"a button that is not interactable stops the tap",
         [this] { Get<engine::Button>("UI/B")->interactable = false; }, {765, 960}, ""},
        {"a disabled button passes the tap to what is under it",
         [this] { Get<engine::Button>("UI/B")->enabled = false; }, {765, 960}, "A"},
        {"nothing there", {}, {100, 100}, ""},
        {"an inactive canvas takes nothing",
         [this] { host->scene.Find("UI")->SetActive(false); }, {500, 800}, ""},
    };
    for (const auto& c : cases) {
        MakeHost();
        clicks.clear();
        LoadUi();
        if (c.change) c.change();
        Tap(c.at);
        const std::string got = clicks.empty() ? "" : clicks.front();
        EXPECT_EQ(got, c.clicked) << c.what;
        EXPECT_LE(clicks.size(), 1u) << c.what;
    }
}

TEST_F(EventSystemTest, ALaterCanvasIsInFrontUnlessItsSortingOrderIsLower) {
    const std::string overlay = R"({"objects": [
      {"id": 1, "name": "Game", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"id": 2, "name": "Top", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]},
      {"id": 3, "name": "Back", "components": [{"type": "Canvas"}], "children": [
        {"id": 4, "name": "Under", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]})";
    Load(overlay);
    RecordClicks();
    Tap({540, 960});
    EXPECT_EQ(clicks, std::vector<std::string>{"Top"});
}

TEST_F(EventSystemTest, OnlyATapClicks) {
    LoadUi();
    // A drag that starts on the button and ends on it is not a tap.
    host->input.QueueFingerDown(0, {500, 800});
    host->Frame(test::kStep);
    host->input.QueueFingerMove(0, {600, 900});
    host->Frame(test::kStep);
    host->input.QueueFingerUp(0, {500, 800});
    host->Frame(test::kStep);
    // A cancelled touch is not either.
    host->input.QueueFingerDown(1, {500, 800});
    host->Frame(test::kStep);
    host->input.QueueFingerCancel(1);
    host->Frame(test::kStep);
    // Pressed on A, lifted on B: neither.
    host->input.QueueFingerDown(2, {735, 960});
    host->Frame(test::kStep);
    host->input.QueueFingerUp(2, {745, 960});
    host->Frame(test::kStep);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(host->ui.Taps().size(), 1u);  // the last one was a tap, on no single button

    // A finger that trembles a little still taps.
    host->input.QueueFingerDown(0, {500, 800});
    host->Frame(test::kStep);
    host->input.QueueFingerUp(0, {508, 806});
    host->Frame(test::kStep);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(EventSystemTest, TheCameraCanAskWhetherAFingerIsOverTheInterface) {
    LoadUi();
    EXPECT_TRUE(host->ui.IsPointOverUI({650, 960}));  // the icon: a picture
    EXPECT_TRUE(host->ui.IsPointOverUI({900, 960}));  // B: a button without a picture
    EXPECT_FALSE(host->ui.IsPointOverUI({100, 100}));
    host->input.QueueFingerDown(0, {100, 100});
    host->input.QueueFingerDown(1, {500, 800});
    host->Frame(test::kStep);
    EXPECT_FALSE(host->ui.IsPointerOverUI(0));
    EXPECT_TRUE(host->ui.IsPointerOverUI(1));
    EXPECT_FALSE(host->ui.IsPointerOverUI(7));  // no such finger
    host->input.QueueFingerUp(0);
    host->Frame(test::kStep);
    ASSERT_EQ(host->ui.Taps().size(), 1u);
    EXPECT_FALSE(host->ui.Taps()[0].overInterface);
}

TEST_F(EventSystemTest, ScriptedTapsReachButtonsByPointAndByPath) {
    LoadUi();
    host->ui.worldToScreen = [](const glm::vec3& p) -> std::optional<glm::vec2> {
        if (p.z < 0.f) return std::nullopt;
        return glm::vec2(p.x * 10.f, p.z * 10.f);
    };
    auto script = engine::InputScript::Parse("1 tap 765 960\n4 tap @UI/A\n8 tap @Studio\n", "taps.txt");
    auto resolve = [this](const std::string& path, std::string& why) { return host->ui.ScreenPointOf(path, why); };
    for (long frame = 1; frame <= 8; ++frame) {
        script.QueueTouches(frame, host->input, resolve);
        host->Frame(test::kStep);
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A"}));
    ASSERT_EQ(host->input.TouchCount(), 1);
    EXPECT_EQ(host->input.GetTouch(0).position, glm::vec2(500.f, 600.f));  // the studio through the camera

    struct Case {
        const char* path;
        const char* why;
    } cases[] = {
        {"UI/Nothing", "no object has that path"},
        {"UI/Veil", ""},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(host->ui.ScreenPointOf(c.path, why).has_value(), std::string(c.why).empty()) << c.path;
        EXPECT_EQ(why, c.why);
    }
    host->scene.Find("Studio")->transform.localPosition = {50.f, 0.f, -1.f};
    std::string why;
    EXPECT_FALSE(host->ui.ScreenPointOf("Studio", why));
    EXPECT_EQ(why, "it is behind the main camera");
    host->scene.Find("Studio")->transform.localPosition = {500.f, 0.f, 1.f};
    EXPECT_FALSE(host->ui.ScreenPointOf("Studio", why));
    EXPECT_EQ(why, "it is off the screen, at (5000, 10)");
    host->ui.worldToScreen = nullptr;
    EXPECT_FALSE(host->ui.ScreenPointOf("Studio", why));
    EXPECT_EQ(why, "it is not on a canvas and there is no main camera");
}

} // namespace

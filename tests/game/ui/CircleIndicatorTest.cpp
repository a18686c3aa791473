// Progress circles: made under their container, hidden until shown, hanging 2.5 units above their
// target on screen, and filled by their work place while work runs.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/people/Human.h"
#include "game/rooms/Equipment.h"
#include "game/ui/CircleIndicator.h"
#include "game/ui/IndicatorsController.h"
#include "support/GameFixture.h"

namespace {

using game::CircleIndicator;
using game::IndicatorsController;

// An orthographic camera 10 units back looking along +Z shows x in [-2.8125, 2.8125] and y in [-5, 5]
// on the 1080 x 1920 screen, so a world point (x, y) lands at (540 + 192 x, 960 + 192 y). The
// container sits off the canvas centre so that a circle placed in the wrong units shows.
std::string Scene(const std::string& templateName = "Circle", const std::string& studio = "") {
    return R"({"objects": [
      {"id": 1, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
      {"id": 2, "name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"id": 3, "name": "Indicators", "components": [{"type": "RectTransform", "anchoredPosition": [100, -200]}]}]},
      {"id": 4, "name": "Feedback", "components": [{"type": "IndicatorsController",
        "CircleIndicatorTemplate": ")" + templateName + R"(", "IndicatorContainer": "@UI/Indicators"}]},
      {"id": 5, "name": "Target", "position": [1, 0, 0]})" + studio + R"(],
     "templates": [{"name": "Circle", "scale": [2, 2, 2], "components": [
        {"type": "RectTransform", "sizeDelta": [80, 80]},
        {"type": "CircleIndicator", "IndicatorImage": "@Circle/Fill"}],
       "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]}]},
      {"name": "Bare", "components": [{"type": "RectTransform"}]}]})";
}

class Indicators : public test::GameFixture {
protected:
    engine::GameObject* Find(const std::string& path) const { return host->scene.Find(path); }
    // Circles are placed for the frames that are drawn.
    void LoadDrawnScene(const std::string& json) {
        LoadScene(json);
        host->SetRenderCallback([] {});
    }
    static glm::vec2 ScreenCentre(const CircleIndicator& c) {
        return c.gameObject()->GetComponent<engine::RectTransform>()->ScreenCenter();
    }
};

TEST_F(Indicators, ANewCircleHangsUnderTheContainerHiddenAndFollowsItsTarget) {
    LoadDrawnScene(Scene());
    engine::GameObject* target = Find("Target");
    CircleIndicator* circle = IndicatorsController::Instance->CreateCircleIndicator(target);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(game::IndicatorRequests::Current, IndicatorsController::Instance);
    EXPECT_EQ(circle->gameObject()->Parent(), Find("UI/Indicators"));
    EXPECT_EQ(circle->gameObject()->transform.localScale, glm::vec3(1.f));
    EXPECT_EQ(circle->TargetFollow, target);
    EXPECT_TRUE(circle->gameObject()->ActiveSelf());

    Frames(1);
    EXPECT_FALSE(circle->gameObject()->ActiveSelf());  // the work place shows it when work runs
    EXPECT_NE(circle->MainCamera, nullptr);

    circle->gameObject()->SetActive(true);
    Frames(1);
    const glm::vec2 above = ScreenCentre(*circle);
    EXPECT_NEAR(above.x, 540 + 192 * 1, 0.01);
    EXPECT_NEAR(above.y, 960 + 192 * 2.5, 0.01);

    target->SetPosition({-2, -3, 4});  // depth does not matter to an orthographic view
    Frames(1);
    EXPECT_NEAR(ScreenCentre(*circle).x, 540 - 192 * 2, 0.01);
    EXPECT_NEAR(ScreenCentre(*circle).y, 960 - 192 * 0.5, 0.01);

    circle->TargetFollow = nullptr;  // with no target it stays where it is
    Frames(1);
    EXPECT_NEAR(ScreenCentre(*circle).x, 540 - 192 * 2, 0.01);

    circle->SetFill(0.25f);
    EXPECT_FLOAT_EQ(Find("UI/Indicators")->Children().front()->FindChild("Fill")->GetComponent<engine::Image>()->FillAmount(),
                    0.25f);
}

TEST_F(Indicators, ATemplateThatGivesNoCircleIsReportedOnceAndGivesNone) {
    for (const char* name : {"Nope", "Bare"}) {
        MakeHost();
        LoadScene(Scene(name));
        auto* indicators = IndicatorsController::Instance.get();
        EXPECT_EQ(indicators->CreateCircleIndicator(Find("Target")), nullptr) << name;
        EXPECT_EQ(indicators->CreateCircleIndicator(Find("Target")), nullptr) << name;
        int lines = 0;
        for (const auto& line : log->lines) lines += line.find("CircleIndicatorTemplate \"" + std::string(name)) != std::string::npos;
        EXPECT_EQ(lines, 1) << name;
    }
}

// A purchased piece of the shipped table with a person standing on it (no navigation here).
constexpr const char* kStudio = R"(,
      {"id": 10, "name": "Studio", "components": [{"type": "RoomsController"}, {"type": "EquipmentController"},
        {"type": "ConcertController"}, {"type": "GameController"}],
       "children": [{"id": 11, "name": "Treadmill", "position": [1, 0, 0],
                     "components": [{"type": "Equipment", "Id": "treadmill", "Purchased": true}]}]})";

TEST_F(Indicators, AWorkPlacesCircleFillsWhileWorkRunsAndHidesAfter) {
    LoadDrawnScene(Scene("Circle", kStudio));
    auto* piece = Find("Studio/Treadmill")->GetComponent<game::Equipment>();
    auto* person = host->scene.CreateObject("Person");
    person->SetPosition({1, 0, 0});
    auto* human = person->AddComponent<game::Human>();
    human->_Animator = person->AddComponent<engine::Animator>();
    Frames(2);
    CircleIndicator* circle = piece->IndicatorGO;
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->TargetFollow, piece->gameObject());
    EXPECT_FALSE(circle->gameObject()->ActiveSelf());

    piece->UseIt(human);
    Seconds(1.1);
    ASSERT_TRUE(piece->InProgress);
    EXPECT_TRUE(circle->gameObject()->ActiveSelf());
    Seconds(piece->PlaceTimerMax / 2);
    EXPECT_NEAR(circle->Fill(), piece->PlaceTimerCurrent / piece->PlaceTimerMax, 0.02);
    EXPECT_NEAR(circle->Fill(), 0.5, 0.1);
    EXPECT_NEAR(ScreenCentre(*circle).y, 960 + 192 * 2.5, 0.01);

    Seconds(piece->PlaceTimerMax / 2 + 0.2);
    EXPECT_FALSE(piece->InProgress);
    EXPECT_FALSE(circle->gameObject()->ActiveSelf());
}

} // namespace

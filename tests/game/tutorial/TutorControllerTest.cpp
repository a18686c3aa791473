// The guided first play, driven by taps through the interface's hit testing and the camera's tap
// targets, as a player would: the continue rules, the purchases it waits for, and what it leaves behind.
#include <utility>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/TouchCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/ads/AppEventRequests.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/people/HumanSpawner.h"
#include "game/rooms/Equipment.h"
#include "game/rooms/Room.h"
#include "game/schedule/ScheduleDayController.h"
#include "game/tutorial/TutorController.h"
#include "game/tutorial/TutorRequests.h"
#include "game/ui/EquipmentContainerUI.h"
#include "game/ui/WindowBuyRoom.h"
#include "game/ui/WindowRoom.h"
#include "game/ui/WindowsController.h"
#include "support/GameFixture.h"

namespace {

using game::TutorController;
using ::testing::ElementsAre;

// The camera (orthographic) looks down at 45 degrees from 20 m behind what it frames; the casting room (locked, 300)
// stands where the tutorial's second view frames it, the gym's door (locked, 600) just right of it. It holds the podium, the spotlight (200) and the
// producer's desk; the gym (locked) holds three pieces for the tutorial's members. The producer's spot
// is where the camera stands to show the producer. The canvas holds the
// room window, the buy-room window with its close button, a top panel, a booster strip the tutorial
// hides, and the tutorial: its panel (dimming backdrop, the blocking backdrop, the guide, the bubble
// with its text and continue control, the pointer over the casting room) and the hand.
std::string Studio() {
    auto piece = [](int id, const std::string& name, const std::string& equipmentId, const std::string& room, int x) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 0, 0], "components": [{"type": "Equipment", "Id": ")" + equipmentId + R"(", "SelfRoomController": "@Studio/)" +
               room + R"("}]})";
    };
    auto person = [](int id, const std::string& name) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name +
               R"(", "components": [{"type": "Human", "IsTutor": true}]})";
    };
    auto rect = [](const std::string& extra) { return R"({"type": "RectTransform")" + extra + "}"; };
    const std::string full = rect(R"(, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])");
    return R"({"objects": [
      {"id": 1, "name": "Studio", "components": [{"type": "RoomsController"}, {"type": "EquipmentController"},
        {"type": "ConcertController"}, {"type": "GameController"}, {"type": "LocalizationController"},
        {"type": "ScheduleDayController"}, {"type": "HumanSpawner", "HumanTemplate": "Person", "SpawnPontsInside": ["@Studio/Inside"]},
        {"type": "RoomController", "Casting": "@Studio/Casting", "Gym": "@Studio/Gym"},
        {"type": "WindowsController", "RoomWindow": "@Canvas/RoomWindow", "BuyRoomWindow": "@Canvas/BuyRoomWindow"}],
       "children": [
        {"id": 2, "name": "Casting", "position": [-4, 0, 0], "components": [
          {"type": "Room", "NameRoom": "Casting", "TypeThisRoom": "casting", "RoomCloseObject": "@Studio/Casting/Cover"},
          {"type": "RoomTriger", "SelfRoom": "@Studio/Casting"},
          {"type": "TapTarget", "size": [4, 3, 4], "center": [0, 1.5, 0], "onTap": "@Studio/Casting#RoomTriger.TapMe"}],
         "children": [{"id": 3, "name": "Cover"}, )" +
           piece(4, "Podium", "podium", "Casting", -4) + ", " + piece(5, "Spotlight", "spotlight", "Casting", -3) + R"(,
          {"id": 6, "name": "Desk", "components": [{"type": "Animator"},
            {"type": "Producer", "Id": "producer", "SelfRoomController": "@Studio/Casting", "ProducerAnimator": "@Studio/Casting/Desk"}]}]},
        {"id": 7, "name": "Gym", "position": [10, 0, 0], "components": [
          {"type": "Room", "NameRoom": "Gym", "TypeThisRoom": "gym"}, {"type": "RoomTriger", "SelfRoom": "@Studio/Gym"},
          {"type": "TapTarget", "size": [3, 3, 4], "center": [-9, 1.5, 0], "onTap": "@Studio/Gym#RoomTriger.TapMe"}],
         "children": [)" + piece(8, "Treadmill", "treadmill", "Gym", 9) + ", " + piece(9, "Barbell", "barbell", "Gym", 10) +
           ", " + piece(10, "Bench", "bench", "Gym", 11) + R"(]},
        {"id": 11, "name": "ProducerSpot", "position": [2, 20, -17]}, {"id": 16, "name": "Inside", "position": [0, 0, 5]},
        )" + person(12, "TutorA") + ", " + person(13, "TutorB") + ", " + person(14, "TutorC") + R"(]},
      {"id": 15, "name": "Camera", "tag": "MainCamera", "position": [0, 20, -20], "rotation": [45, 0, 0],
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 8},
         {"type": "TouchCamera", "zoomMin": 4, "zoomMax": 20, "framingOffset": [0, 0, -20]}]},
      {"id": 20, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": 21, "name": "CloseZone", "components": [)" + full + R"(, {"type": "Image", "color": [0, 0, 0, 0.5]},
          {"type": "Button", "onClick": "@Canvas/RoomWindow#WindowRoom.CloseWindow"}]},
        {"id": 22, "name": "RoomWindow", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 1],
           "sizeDelta": [1080, 700], "anchoredPosition": [0, -60]},
          {"type": "Image"},
          {"type": "WindowRoom", "_RT": "@Canvas/RoomWindow", "MoneyLabel": "@Canvas/RoomWindow/Money",
           "AudienceLabel": "@Canvas/RoomWindow/Audience", "PanelEquipment": "@Canvas/RoomWindow/List",
           "TemplateEquipmentContainerUI": "Entry", "CloseZone": "@Canvas/CloseZone"}],
         "children": [
          {"id": 23, "name": "Money", "components": [)" + rect(R"(, "anchoredPosition": [300, 240])") + R"(, {"type": "Text", "raycastTarget": false}]},
          {"id": 24, "name": "Audience", "components": [)" + rect(R"(, "anchoredPosition": [300, 180])") + R"(, {"type": "Text", "raycastTarget": false}]},
          {"id": 25, "name": "List", "components": [)" + rect(R"(, "sizeDelta": [800, 200], "anchoredPosition": [-100, -100])") + R"(,
             {"type": "HorizontalLayoutGroup", "spacing": 20, "paddingLeft": 10}]},
          {"id": 26, "name": "Buy", "components": [)" + rect(R"(, "sizeDelta": [300, 100], "anchoredPosition": [300, -250])") + R"(,
             {"type": "Image"}, {"type": "Button", "onClick": "@Canvas/RoomWindow#WindowRoom.EquipmentClick"}]}]},
        {"id": 30, "name": "BuyRoomWindow", "components": [)" + rect(R"(, "sizeDelta": [800, 600], "anchoredPosition": [0, -2000])") + R"(,
          {"type": "Image"}, {"type": "WindowBuyRoom", "_RT": "@Canvas/BuyRoomWindow"}],
         "children": [
          {"id": 31, "name": "Buy", "components": [)" + rect(R"(, "sizeDelta": [400, 120], "anchoredPosition": [0, -150])") + R"(,
             {"type": "Image"}, {"type": "Button", "onClick": "@Canvas/BuyRoomWindow#WindowBuyRoom.BuyRoom"}]},
          {"id": 32, "name": "Close", "components": [)" + rect(R"(, "anchoredPosition": [350, 250])") + R"(,
             {"type": "Image"}, {"type": "Button", "onClick": "@Canvas/BuyRoomWindow#WindowBuyRoom.CloseWindow"}]}]},
        {"id": 33, "name": "TopPanel", "components": [)" + rect(R"(, "sizeDelta": [1080, 150], "anchoredPosition": [0, 880])") + R"(],
         "children": [{"id": 34, "name": "Spot", "components": [)" + rect("") + R"(]}]},
        {"id": 35, "name": "Boosters", "components": [)" + rect("") + R"(]},
        {"id": 40, "name": "Tutorial", "components": [)" + full + R"(,
          {"type": "TutorController", "LockCameraRay": "@Canvas/Tutorial/Panel/LockCameraRay",
           "TutorMainLabel": "@Canvas/Tutorial/Panel/Bubble/Text", "MainTutorPanel": "@Canvas/Tutorial/Panel",
           "ManTutorObject": "@Canvas/Tutorial/Panel/Guide", "DialogBubble": "@Canvas/Tutorial/Panel/Bubble",
           "WhatNeedHide": ["@Canvas/Boosters"], "CloseButtonBuyRoom": "@Canvas/BuyRoomWindow/Close",
           "LockBacground": "@Canvas/Tutorial/Panel/Lock", "Hand": "@Canvas/Tutorial/Hand",
           "BuyCastingButton": "@Canvas/BuyRoomWindow/Buy", "BuyCastingRoom": "@Studio/Casting",
           "Producer": "@Studio/ProducerSpot", "CastingRevenueLabel": "@Canvas/RoomWindow/Money",
           "CastingAudienceLabel": "@Canvas/RoomWindow/Audience", "CastingRoomTriger": "@Studio/Casting",
           "LightEquipment": "@Studio/Casting/Spotlight", "EquipmentUpgradeButtonInRoom": "@Canvas/RoomWindow/Buy",
           "StartDialogBubble": [0, -700], "UpDialogBubble": [0, 700], "ProducerEquipment": "@Studio/Casting/Desk",
           "TutorHuman": ["@Studio/TutorA", "@Studio/TutorB", "@Studio/TutorC"],
           "GymEquipment": ["@Studio/Gym/Treadmill", "@Studio/Gym/Barbell", "@Studio/Gym/Bench"],
           "TutorHandOnCasting": "@Canvas/Tutorial/Panel/OnCasting", "ForHandTutorUpPanel": "@Canvas/TopPanel/Spot",
           "TutorPanelBackground": "@Canvas/Tutorial/Panel/Dim"}],
         "children": [
          {"id": 41, "name": "Panel", "components": [)" + full + R"(], "children": [
            {"id": 42, "name": "Dim", "components": [)" + full + R"(, {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": false}]},
            {"id": 43, "name": "Lock", "components": [)" + full + R"(, {"type": "Image", "color": [0, 0, 0, 0]}]},
            {"id": 44, "name": "LockCameraRay", "components": [)" + rect("") + R"(]},
            {"id": 45, "name": "Guide", "components": [)" + rect(R"(, "anchoredPosition": [-400, -600])") + R"(, {"type": "Image", "raycastTarget": false}]},
            {"id": 46, "name": "Bubble", "components": [)" + rect(R"(, "sizeDelta": [900, 200], "anchoredPosition": [0, -700])") + R"(, {"type": "Image", "raycastTarget": false}],
             "children": [
              {"id": 47, "name": "Text", "components": [)" + rect(R"(, "sizeDelta": [700, 150])") + R"(, {"type": "Text", "raycastTarget": false}]},
              {"id": 48, "name": "Continue", "components": [)" + rect(R"(, "sizeDelta": [200, 100], "anchoredPosition": [330, -40])") + R"(,
                 {"type": "Image"}, {"type": "Button", "onClick": "@Canvas/Tutorial#TutorController.NextTutorStep"}]}]},
            {"id": 49, "name": "OnCasting", "active": false, "components": [)" + rect("") + R"(, {"type": "Image", "raycastTarget": false}]}]},
          {"id": 50, "name": "Hand", "components": [)" + rect(R"(, "sizeDelta": [120, 120])") + R"(, {"type": "Image", "raycastTarget": false}]}]}]}],
     "templates": [{"name": "Person", "components": [{"type": "Human"}]}, {"name": "Entry", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
        {"type": "Button", "onClick": "@Entry#EquipmentContainerUI.ClickMe"},
        {"type": "EquipmentContainerUI", "Bacground": "@Entry"}]}]
    })";
}

// What reaches the app-events service: names with the numbers they carry (-1 for none).
struct Heard : game::AppEventRequests {
    std::vector<std::pair<std::string, float>> events;
    void SendEvent(const std::string& _name) override { events.emplace_back(_name, -1.f); }
    void SendEvent(const std::string& _name, float _value) override { events.emplace_back(_name, _value); }
    std::vector<float> Steps() const {
        std::vector<float> steps;
        for (const auto& [name, value] : events)
            if (name == "TutorStep") steps.push_back(value);
        return steps;
    }
};

class Tutorial : public test::GameFixture {
protected:
    void Start() {
        LoadScene(Studio());
        game::AppEventRequests::Current.Claim(&heard, host->scene);
        Frames(1);
        Seconds(0.2);  // the welcome is set up, and continue taken
    }
    void Restart() {
        Restart(Studio());
        game::AppEventRequests::Current.Claim(&heard, host->scene);
        Frames(1);
        Seconds(0.2);  // the welcome is set up, and continue taken
    }
    using GameFixture::Restart;

    void Tap(const std::string& path) { Tap(ScreenPointOf(path)); }
    void Tap(glm::vec2 at) {
        TapScreen(at);
        Seconds(0.5);  // the slides, the script's next pass
    }
    void Continue() { Tap("Canvas/Tutorial/Panel/Bubble/Continue"); }
    void TapEntry(const std::string& equipment) {
        const auto* entry = Piece("Casting/" + equipment).SelfEquipmentContainerUI;
        ASSERT_NE(entry, nullptr);
        Tap(engine::ScreenRectOf(*entry->gameObject(), {1080.f, 1920.f})->Center());
    }

    // From the welcome to the room window open at the casting room's revenue (step 6).
    void PlayToOpenWindow() {
        Continue();                              // 1 -> 2
        Continue();                              // 2 -> 3 -> 4
        Tap("Studio/Casting");                   // the offer
        Tap("Canvas/BuyRoomWindow/Buy");         // 4 -> 5
        Seconds(3.5);                            // 5 -> 6
        Tap("Studio/Casting");                   // the room window
    }
    void PlayToStep(int _step) {
        PlayToOpenWindow();
        while (Tutor().CurTutorStep < _step && Tutor().CurTutorStep < 11) Continue();
        if (Tutor().CurTutorStep >= _step) return;
        TapEntry("Spotlight");                  // 11 -> 12
        Tap("Canvas/RoomWindow/Buy");            // 12 -> 13
        if (_step <= 13) return;
        Continue();                              // 13 -> 14
        if (_step <= 14) return;
        Seconds(25);                             // 14 -> 15
        while (Tutor().CurTutorStep < _step && Tutor().CurTutorStep < 17) Continue();
        if (Tutor().CurTutorStep >= _step) return;
        Seconds(1.5);                            // 17 -> 18 -> 19
    }

    // One calm move of a player who does what the tutorial asks.
    void PlayCalmly() {
        const auto* buyRoom = game::WindowsController::Instance->BuyRoomWindow;
        switch (Tutor().CurTutorStep) {
        case 4: Tap(buyRoom->IsShown() ? ScreenPointOf("Canvas/BuyRoomWindow/Buy") : ScreenPointOf("Studio/Casting")); break;
        case 6:
            if (game::WindowRoom::Instance->IsShown()) Continue();
            else Tap("Studio/Casting");
            break;
        case 11: TapEntry("Spotlight"); break;
        case 12: Tap("Canvas/RoomWindow/Buy"); break;
        case 1: case 2: case 7: case 8: case 9: case 10: case 13: case 15: case 16: Continue(); break;
        default: Seconds(0.5); break;
        }
    }
    // On screen at the tutorial's look-around view, right of the casting room.
    glm::vec2 GymDoor() const {
        const auto* camera = Find("Camera")->GetComponent<engine::Camera>();
        const glm::vec3 p = camera->WorldToScreen(glm::vec3(1.f, 1.5f, 0.f), {1080.f, 1920.f});
        return {p.x, p.y};
    }

    TutorController& Tutor() const { return *TutorController::Instance; }
    engine::GameObject* Find(const std::string& path) const { return host->scene.Find(path); }
    bool Active(const std::string& path) const { return Find(path)->ActiveInHierarchy(); }
    game::Equipment& Piece(const std::string& path) const {
        return *Find("Studio/" + path)->GetComponent<game::Equipment>();
    }
    engine::TouchCamera& Camera() const { return *Find("Camera")->GetComponent<engine::TouchCamera>(); }
    std::string Dialog() const { return Find("Canvas/Tutorial/Panel/Bubble/Text")->GetComponent<engine::Text>()->text; }
    static std::string DialogText(int _n) { return game::Translate("#tutor_step_V2_" + std::to_string(_n)); }
    bool LockOn() const { return Find("Canvas/Tutorial/Panel/Lock")->GetComponent<engine::Image>()->enabled; }
    double Money() const { return game::GameController::Instance->CurrentCountMoney; }

    Heard heard;
};

TEST_F(Tutorial, FreshStartWelcomesThenLooksAround) {
    Start();
    EXPECT_EQ(Tutor().CurTutorStep, 1);
    EXPECT_THAT(heard.Steps(), ElementsAre(1.f));
    EXPECT_FALSE(Active("Canvas/Boosters"));
    EXPECT_FALSE(Tutor().Hand->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(Camera().IsLocked());
    EXPECT_FALSE(game::TutorRequests::IsComplete());

    Seconds(2);  // the glide, taken up again at every pass, closes in on its target
    EXPECT_EQ(Dialog(), DialogText(1));
    EXPECT_EQ(Money(), 1000.0);
    EXPECT_FALSE(Active("Canvas/BuyRoomWindow/Close"));
    // The welcome view: (-8, 33, 7) framed from the camera's own height.
    EXPECT_NEAR(Camera().Position().x, -8.f, 1e-2f);
    EXPECT_NEAR(Camera().Position().y, 20.f, 1e-3f);
    EXPECT_NEAR(Camera().Position().z, 7.f - 20.f, 1e-2f);

    Continue();
    Seconds(2);
    EXPECT_EQ(Tutor().CurTutorStep, 2);
    EXPECT_EQ(Dialog(), DialogText(2));
    EXPECT_NEAR(*Camera().ZoomSize(), 12.f, 1e-3f);
    EXPECT_NEAR(Camera().Position().x, -4.f, 1e-2f);
    EXPECT_THAT(heard.Steps(), ElementsAre(1.f, 2.f));
}

TEST_F(Tutorial, CompletedTutorialRunsNoScript) {
    prefs.SetInt("TutorComplete", 1);
    Start();
    Seconds(1);
    EXPECT_EQ(Tutor().CurTutorStep, 0);
    EXPECT_TRUE(Tutor().TutorComplete);
    EXPECT_FALSE(Active("Canvas/Tutorial/Panel"));
    EXPECT_FALSE(Tutor().Hand->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(Active("Canvas/Boosters"));
    EXPECT_FALSE(Camera().IsLocked());
    EXPECT_TRUE(heard.events.empty());
    EXPECT_TRUE(game::TutorRequests::IsComplete());
}

TEST_F(Tutorial, StoredValuesOtherThanOneCountAsNotCompleted) {
    for (const int stored : {0, 2, -1}) {
        prefs.SetInt("TutorComplete", stored);
        Restart();
        EXPECT_FALSE(Tutor().TutorComplete) << stored;
        EXPECT_EQ(Tutor().CurTutorStep, 1) << stored;
    }
}

// Continuing is refused while the script waits on the player or its own timer; the event still goes out
// with the step as it stands.
TEST_F(Tutorial, ContinueIsRefusedDuringThePurchaseAndTimedWaits) {
    Start();
    Continue();
    Continue();
    ASSERT_EQ(Tutor().CurTutorStep, 4);
    EXPECT_TRUE(Active("Canvas/Tutorial/Panel/OnCasting"));
    EXPECT_FALSE(LockOn());
    EXPECT_EQ(Tutor().Hand->gameObject()->Parent(), Find("Canvas/BuyRoomWindow/Buy"));
    heard.events.clear();
    Continue();
    EXPECT_EQ(Tutor().CurTutorStep, 4);
    EXPECT_THAT(heard.Steps(), ElementsAre(4.f));

    // Buying the casting room leads through the 3-second step to the next lesson with no continue.
    Tap("Studio/Casting");
    Tap("Canvas/BuyRoomWindow/Buy");
    EXPECT_EQ(Tutor().CurTutorStep, 5);
    EXPECT_EQ(Dialog(), DialogText(3));
    EXPECT_EQ(Money(), 700.0);
    Continue();
    EXPECT_EQ(Tutor().CurTutorStep, 5);
    Seconds(3);
    EXPECT_EQ(Tutor().CurTutorStep, 6);
    EXPECT_FALSE(LockOn());
    // The lesson is the open window: continue waits for it.
    EXPECT_FALSE(Tutor().CanMovedNextStep);
    Tap("Studio/Casting");
    EXPECT_TRUE(Tutor().CanMovedNextStep);
}

TEST_F(Tutorial, RoomWindowStaysOpenUntilThePurchaseLessonEnds) {
    Start();
    PlayToStep(7);
    auto& window = *game::WindowRoom::Instance;
    ASSERT_TRUE(window.IsShown());
    EXPECT_EQ(Dialog(), DialogText(5));
    EXPECT_TRUE(LockOn());
    window.CloseWindow();
    Seconds(0.5);
    EXPECT_TRUE(window.IsShown());

    while (Tutor().CurTutorStep < 11) Continue();
    // The hand points at the light's entry from over the window, outside the list's row.
    Seconds(0.5);
    const engine::RectTransform& hand = *Tutor().Hand;
    EXPECT_EQ(hand.gameObject()->Parent(), Find("Canvas"));
    const engine::UiRect handRect = hand.ScreenRect();
    const glm::vec2 tip = handRect.min + hand.pivot * handRect.Size();
    const auto entry = engine::ScreenRectOf(*Piece("Casting/Spotlight").SelfEquipmentContainerUI->gameObject(), {1080.f, 1920.f});
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->Contains(tip)) << tip.x << " " << tip.y;
    // Only the light's entry takes taps now.
    TapEntry("Podium");
    EXPECT_EQ(Tutor().CurTutorStep, 11);
    EXPECT_FALSE(LockOn());
    TapEntry("Spotlight");
    EXPECT_EQ(Tutor().CurTutorStep, 12);
    Continue();
    EXPECT_EQ(Tutor().CurTutorStep, 12);
    Tap("Canvas/RoomWindow/Buy");
    EXPECT_TRUE(Piece("Casting/Spotlight").Purchased);
    EXPECT_EQ(Money(), 500.0);
    EXPECT_EQ(Tutor().CurTutorStep, 13);
    EXPECT_FALSE(window.IsShown());
    EXPECT_TRUE(Active("Canvas/BuyRoomWindow/Close"));
    EXPECT_THAT(heard.Steps(), ::testing::Contains(12.f));
}

// A piece bought in an earlier, unfinished run keeps its purchase: the lesson passes at once instead of
// selling it a second time.
TEST_F(Tutorial, PieceBoughtInAnEarlierRunIsNotSoldAgain) {
    Start();
    PlayToStep(13);
    ASSERT_TRUE(Piece("Casting/Spotlight").Purchased);
    Restart();
    EXPECT_EQ(Tutor().CurTutorStep, 1);
    Continue();
    Continue();
    Seconds(3.5);  // the casting room is already bought
    ASSERT_EQ(Tutor().CurTutorStep, 6);
    Tap("Studio/Casting");
    while (Tutor().CurTutorStep < 11) Continue();
    const double before = Money();
    TapEntry("Spotlight");
    Seconds(1);
    EXPECT_EQ(Tutor().CurTutorStep, 13);
    EXPECT_TRUE(Piece("Casting/Spotlight").Purchased);
    EXPECT_EQ(Money(), before);
}

TEST_F(Tutorial, PlayedThroughItHandsOverToTheGame) {
    Start();
    PlayToStep(14);
    ASSERT_EQ(Tutor().CurTutorStep, 14);
    EXPECT_TRUE(Active("Studio/TutorA"));
    EXPECT_FALSE(Find("Studio/Casting/Desk")->GetComponent<engine::Animator>()->GetBool("Idle"));
    Seconds(1);
    EXPECT_EQ(Camera().Position(), glm::vec3(2, 20, -17));
    Seconds(24);
    ASSERT_EQ(Tutor().CurTutorStep, 15);
    // The barbell (x 20 in the world) framed from the camera's own height.
    EXPECT_NEAR(Camera().Position().x, 20.f, 1e-3f);
    EXPECT_NEAR(Camera().Position().y, 20.f, 1e-3f);
    EXPECT_NEAR(Camera().Position().z, -20.f, 1e-3f);
    EXPECT_TRUE(Find("Studio/Casting/Desk")->GetComponent<engine::Animator>()->GetBool("Idle"));
    const char* members[] = {"TutorA", "TutorB", "TutorC"};
    const char* pieces[] = {"Treadmill", "Barbell", "Bench"};
    for (int i = 0; i < 3; ++i) {
        const auto* human = Find(std::string("Studio/") + members[i])->GetComponent<game::Human>();
        EXPECT_TRUE(human->PassedCasting);
        EXPECT_EQ(human->SelectedEquipmentPlace, &Piece(std::string("Gym/") + pieces[i]));
    }

    Continue();
    Continue();
    EXPECT_EQ(Tutor().CurTutorStep, 17);
    EXPECT_TRUE(Tutor().TutorComplete);
    Seconds(1.5);
    EXPECT_EQ(Tutor().CurTutorStep, 19);
    EXPECT_FALSE(Active("Canvas/Tutorial/Panel"));
    EXPECT_TRUE(Active("Canvas/Boosters"));
    EXPECT_FALSE(Camera().IsLocked());
    EXPECT_EQ(Camera().zoomMax, 20.f);  // the designer's limit again, not the look-around lesson's 12
    EXPECT_NEAR(Camera().Position().x, 0.f, 1e-3f);
    EXPECT_NEAR(Camera().Position().z, -20.f, 1e-3f);
    for (const auto* entry : game::WindowRoom::Instance->AllEquipmentContainers) EXPECT_FALSE(entry->LockSelectedTutor);
    const auto& available = game::ScheduleDayController::Instance->AllAvailableHuman;
    ASSERT_EQ(available.size(), 3u);
    EXPECT_EQ(available[0]->gameObject()->Name(), "TutorA");
    EXPECT_EQ(available[2]->gameObject()->Name(), "TutorC");
    const auto steps = heard.Steps();
    EXPECT_EQ(steps.back(), 19.f);
    EXPECT_THAT(std::vector<float>(steps.end() - 3, steps.end()), ElementsAre(17.f, 18.f, 19.f));

    // Kept as soon as the game goes to the background, not only on quitting.
    EXPECT_EQ(prefs.GetInt("TutorComplete", 0), 0);
    host->Pause(true);
    EXPECT_EQ(prefs.GetInt("TutorComplete", 0), 1);

    // Done once: the next start runs no script.
    Restart();
    Seconds(1);
    EXPECT_TRUE(Tutor().TutorComplete);
    EXPECT_EQ(Tutor().CurTutorStep, 0);
    EXPECT_TRUE(heard.Steps().size() == steps.size());
    EXPECT_TRUE(game::TutorRequests::IsComplete());
}

TEST_F(Tutorial, QuittingMidwayStartsAgainAtTheWelcome) {
    Start();
    PlayToStep(10);
    ASSERT_EQ(Tutor().CurTutorStep, 10);
    Restart();
    EXPECT_EQ(Tutor().CurTutorStep, 1);
    EXPECT_FALSE(Tutor().TutorComplete);
    EXPECT_TRUE(Find("Studio/Casting")->GetComponent<game::Room>()->Purchased);
    Seconds(0.5);
    EXPECT_EQ(Money(), 1000.0);
}

// Starting the welcome again keeps what an unfinished run saved, and tops the money up to what the
// lessons' purchases need.
TEST_F(Tutorial, UnfinishedRunKeepsTheTeamAndMoneyItSaved) {
    const struct {
        double money;
        int team;
        double moneyAfter;
        int teamAfter;
    } cases[] = {{5000, 6, 5000, 6}, {200, 3, 1000, 3}, {200, 0, 1000, 3}};
    Start();
    for (const auto& c : cases) {
        game::GameController::Instance->CurrentCountMoney = c.money;
        game::HumanSpawner::Instance->CountHumanPassedCasting = c.team;
        Restart();
        Seconds(0.5);
        ASSERT_EQ(Tutor().CurTutorStep, 1);
        EXPECT_EQ(Money(), c.moneyAfter) << c.money;
        EXPECT_EQ(game::HumanSpawner::Instance->CountHumanPassedCasting, c.teamAfter) << c.team;
    }
}

// An impatient player: continue at the wrong moments, in quick bursts, then the rest played calmly. Whatever
// the taps, the tutorial ends at its last step with everything as a calm run leaves it, and the three
// members are on show before they hold any equipment.
TEST_F(Tutorial, ContinueAtTheWrongMomentsStillEndsComplete) {
    const auto burst = [this](int taps) {
        return [this, taps] {
            for (int i = 0; i < taps; ++i) {
                TapScreen(ScreenPointOf("Canvas/Tutorial/Panel/Bubble/Continue"));
                Frames(4);  // about 0.1 s between taps
            }
        };
    };
    const struct {
        const char* name;
        int atStep;
        std::function<void()> act;
    } cases[] = {
        {"double tap at step 2", 2, burst(2)},
        {"double tap at step 13", 13, burst(2)},
        {"1 tap while step 6 waits", 6, burst(1)},
        {"6 taps while step 6 waits", 6, burst(6)},
        {"12 taps while step 6 waits", 6, burst(12)},
        {"13 taps while step 6 waits", 6, burst(13)},
        {"one tap during step 11", 11, burst(1)},
        {"another room bought at step 4", 4,
         [this] {
             Tap(GymDoor());
             Tap(glm::vec2(540.f, 810.f));  // where the offer's buy button would be
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver(Studio());
        game::AppEventRequests::Current.Claim(&heard, host->scene);
        Frames(1);
        bool acted = false;
        for (int guard = 0; guard < 400 && Tutor().CurTutorStep < 19; ++guard) {
            ASSERT_LE(Tutor().CurTutorStep, 19);
            if (!acted && Tutor().CurTutorStep == c.atStep) {
                Seconds(0.3);  // the step is set up
                c.act();
                acted = true;
                continue;
            }
            PlayCalmly();
            for (const char* member : {"TutorA", "TutorB", "TutorC"}) {
                const auto* human = Find(std::string("Studio/") + member)->GetComponent<game::Human>();
                if (human->SelectedEquipmentPlace) {
                    ASSERT_TRUE(human->gameObject()->ActiveInHierarchy()) << member;
                }
            }
        }
        Seconds(1.5);
        EXPECT_TRUE(acted);
        EXPECT_EQ(Tutor().CurTutorStep, 19);
        EXPECT_TRUE(Tutor().TutorComplete);
        EXPECT_FALSE(Tutor().Hand->gameObject()->ActiveInHierarchy());
        EXPECT_FALSE(Active("Canvas/Tutorial/Panel/OnCasting"));
        EXPECT_FALSE(game::WindowRoom::Instance->IsShown());
        EXPECT_FALSE(game::WindowsController::Instance->BuyRoomWindow->IsShown());
        EXPECT_TRUE(Active("Canvas/BuyRoomWindow/Close"));
        EXPECT_FALSE(Camera().IsLocked());
        EXPECT_FALSE(host->ui.HasTapFocus());
        EXPECT_EQ(Tutor().DialogBubble->anchoredPosition, Tutor().StartDialogBubble);
        EXPECT_FALSE(Find("Studio/Gym")->GetComponent<game::Room>()->Purchased);
        EXPECT_TRUE(Piece("Casting/Spotlight").Purchased);
        const auto& available = game::ScheduleDayController::Instance->AllAvailableHuman;
        for (const char* member : {"TutorA", "TutorB", "TutorC"}) {
            auto* human = Find(std::string("Studio/") + member)->GetComponent<game::Human>();
            EXPECT_TRUE(human->gameObject()->ActiveInHierarchy()) << member;
            EXPECT_EQ(std::count(available.begin(), available.end(), human), 1) << member;
        }
        // The close controls work again: the room window closes on its close zone.
        Tap("Studio/Casting");
        ASSERT_TRUE(game::WindowRoom::Instance->IsShown());
        Tap(glm::vec2(540.f, 1800.f));
        EXPECT_FALSE(game::WindowRoom::Instance->IsShown());
    }
}

// A tutorial played again after a quit brings back its three figures, and the spawner only the members
// beyond them: as many people work as the save counts.
TEST_F(Tutorial, ReplayedTutorialKeepsTheTeamAsSaved) {
    Start();
    game::HumanSpawner::Instance->CountHumanPassedCasting = 4;
    Restart();
    Seconds(0.5);
    int members = 0;
    for (const auto* human : host->scene.FindComponents<game::Human>())
        if (human->gameObject()->ActiveInHierarchy() && human->PassedCasting) ++members;
    EXPECT_EQ(members, 1);  // the three figures wait hidden for their lesson
    EXPECT_EQ(game::HumanSpawner::Instance->CountHumanPassedCasting, 4);
    PlayToStep(19);
    members = 0;
    for (const auto* human : host->scene.FindComponents<game::Human>())
        if (human->gameObject()->ActiveInHierarchy() && human->PassedCasting) ++members;
    EXPECT_EQ(members, 4);
}

TEST_F(Tutorial, StateDumpShowsTheTutorial) {
    Start();
    Continue();
    const auto dump = game::DumpState(host->scene);
    EXPECT_EQ(dump["tutorial"]["step"], 2);
    EXPECT_EQ(dump["tutorial"]["complete"], false);
    EXPECT_EQ(dump["tutorial"]["can_move"], true);
}

} // namespace

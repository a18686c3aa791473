// The room windows, driven by taps through the interface's hit testing and the camera's tap targets:
// buying a locked room, the room window's list and panel, upgrades, and what the tutorial holds back.
#include <algorithm>
#include <functional>

#include <gmock/gmock.h>

#include "engine/camera/TouchCamera.h"
#include "engine/text/Format.h"
#include "engine/text/NumericText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/ads/AppEventRequests.h"
#include "game/config/RoomsController.h"
#include "game/economy/FormattingNum.h"
#include "game/economy/GameController.h"
#include "game/localization/LocalizationController.h"
#include "game/rooms/Equipment.h"
#include "game/rooms/RoomController.h"
#include "game/tutorial/TutorRequests.h"
#include "game/ui/EquipmentContainerUI.h"
#include "game/ui/FeedbackRequests.h"
#include "game/ui/RoomTriger.h"
#include "game/ui/WindowBuyRoom.h"
#include "game/ui/WindowRoom.h"
#include "game/ui/WindowsController.h"
#include "support/GameFixture.h"

namespace {

using game::EquipmentContainerUI;
using game::GameController;
using game::SoundType;
using ::testing::ElementsAre;

// The camera looks at the gym (the ground's origin) from (0, 20, -20); the dance room, bought but empty,
// lies nearer the camera. The gym holds a barbell (sort key 2), a treadmill (sort key 1) and a piece
// the table does not know, in that order. On the canvas: the close zone behind the room window, the room
// window (its top edge slides between -60 and 1195.82, so it hides below the screen) and the buy-room
// window (its centre slides between -2000 and 0). The room window's list lays its entries out in a row.
std::string Studio(bool gymBought) {
    // Texts opt out of hit testing. A button's Label sits at (0, 0), over the button's middle, and
    // would otherwise lie between a tap there and the button's own Image.
    const std::string label = R"("raycastTarget": false)";
    // Each id is passed in by hand and must be unique in the scene. Ids also show up outside it:
    // the treadmill's 11 is part of its preference keys.
    auto text = [&](int id, const std::string& name, int x, int y) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name +
               R"(", "components": [{"type": "RectTransform", "sizeDelta": [300, 50], "anchoredPosition": [)" +
               std::to_string(x) + ", " + std::to_string(y) + R"(]}, {"type": "Text", )" + label + "}]}";
    };
    // The id and the equipment Id together name a piece's saved values: 11 and "treadmill" give
    // CurrentLevel_11_treadmill. Renumbering a piece here means changing the tests that seed those
    // keys. The object's name, such as "Treadmill", is a third name, used for its scene path and
    // its icon.
    auto piece = [](int id, const std::string& name, const std::string& equipmentId, int x) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 0, 0], "components": [{"type": "Equipment", "Id": ")" + equipmentId + R"(", "Icon": "Icons/)" +
               name + R"(", "SelfRoomController": "@Studio/Gym"}]})";
    };
    // The std::string around the first literal is what makes the chain of + concatenate, since two
    // raw literals cannot be added. In the JSON, "@" starts a path to an object and
    // "#Component.Method" after it names the handler a tap calls, so renaming an object means
    // changing each path through it. The two tap targets do not overlap: the gym's covers z from
    // -2 to 2 and the dance room's from -8 to -4.
    return std::string(R"({"objects": [
      {"id": 1, "name": "Studio", "components": [{"type": "RoomsController"}, {"type": "EquipmentController"},
        {"type": "ConcertController"}, {"type": "GameController"}, {"type": "LocalizationController"},
        {"type": "RoomController", "Gym": "@Studio/Gym", "Danceroom": "@Studio/Dance"},
        {"type": "WindowsController", "RoomWindow": "@Canvas/RoomWindow", "BuyRoomWindow": "@Canvas/BuyRoomWindow"}],
       "children": [
        {"id": 2, "name": "Gym", "components": [
          {"type": "Room", "NameRoom": "Gym", "TypeThisRoom": "gym", "RoomCloseObject": "@Studio/Gym/Cover", "Purchased": )") +
           (gymBought ? "true" : "false") + R"(},
          {"type": "RoomTriger", "SelfRoom": "@Studio/Gym"},
          {"type": "TapTarget", "size": [4, 3, 4], "center": [0, 1.5, 0], "onTap": "@Studio/Gym#RoomTriger.TapMe"}],
         "children": [{"id": 3, "name": "Cover"}, )" +
           piece(10, "Barbell", "barbell", 1) + ", " + piece(11, "Treadmill", "treadmill", -1) + ", " +
           piece(12, "Ghost", "nosuch", 0) + R"(]},
        {"id": 4, "name": "Dance", "position": [0, 0, -6], "components": [
          {"type": "Room", "NameRoom": "Dance", "TypeThisRoom": "danceRoom", "Purchased": true},
          {"type": "RoomTriger", "SelfRoom": "@Studio/Dance"},
          {"type": "TapTarget", "size": [4, 3, 4], "center": [0, 1.5, 0], "onTap": "@Studio/Dance#RoomTriger.TapMe"}]}]},
      {"id": 5, "name": "Camera", "tag": "MainCamera", "position": [0, 20, -20], "rotation": [45, 0, 0],
       "components": [{"type": "Camera"}, {"type": "TouchCamera", "framingOffset": [0, 0, -20]}]},
      {"id": 20, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": 21, "name": "CloseZone", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [0, 0, 0, 0.5]},
          {"type": "Button", "onClick": "@Canvas/RoomWindow#WindowRoom.CloseWindow"}]},
        {"id": 22, "name": "RoomWindow", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 1],
           "sizeDelta": [1080, 700], "anchoredPosition": [0, -60]},
          {"type": "Image"},
          {"type": "WindowRoom", "_RT": "@Canvas/RoomWindow", "NameRoomLabel": "@Canvas/RoomWindow/Name",
           "DescriptionLabel": "@Canvas/RoomWindow/Description", "LevelLabel": "@Canvas/RoomWindow/Level",
           "MoneyLabel": "@Canvas/RoomWindow/Money", "AudienceLabel": "@Canvas/RoomWindow/Audience",
           "UpgradePriceOnButtonLabel": "@Canvas/RoomWindow/Upgrade/Price",
           "PanelEquipment": "@Canvas/RoomWindow/List", "TemplateEquipmentContainerUI": "Entry",
           "NameEquipmentLabel": "@Canvas/RoomWindow/EquipmentName",
           "EquipmentDescriptionLabel": "@Canvas/RoomWindow/EquipmentDescription",
           "EquipmentLevelLabel": "@Canvas/RoomWindow/EquipmentLevel",
           "EquipmentPriceLabel": "@Canvas/RoomWindow/EquipmentPrice",
           "EquipmentButtonLabel": "@Canvas/RoomWindow/Buy/Label", "EquipmentIcon": "@Canvas/RoomWindow/EquipmentIcon",
           "CloseZone": "@Canvas/CloseZone", "UpgradeButton": "@Canvas/RoomWindow/Upgrade",
           "EquipmentButton": "@Canvas/RoomWindow/Buy", "BuyAmountLabel": "@Canvas/RoomWindow/BuyAmount/Label",
           "UpgradeLevelsLabel": "@Canvas/RoomWindow/Upgrade/Levels", "EquipmentLevelsLabel": "@Canvas/RoomWindow/Buy/Levels"}],
         "children": [)" +
           text(23, "Name", -300, 300) + ", " + text(24, "Description", -300, 240) + ", " + text(25, "Level", 300, 300) +
           ", " + text(26, "Money", 300, 240) + ", " + text(27, "Audience", 300, 180) + R"(,
          {"id": 28, "name": "Upgrade", "components": [{"type": "RectTransform", "sizeDelta": [300, 100], "anchoredPosition": [300, 60]},
             {"type": "Image"}, {"type": "Button", "onClick": "@Canvas/RoomWindow#WindowRoom.Upgrade"}],
           "children": [)" + text(29, "Price", 0, 0) + ", " + text(50, "Levels", 0, 60) + R"(]},
          {"id": 51, "name": "BuyAmount", "components": [{"type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [-400, 300]},
             {"type": "Image"}, {"type": "Button", "onClick": "@Canvas/RoomWindow#WindowRoom.ToggleBuyAmount"}],
           "children": [)" + text(52, "Label", 0, 0) + R"(]},
          {"id": 30, "name": "List", "components": [{"type": "RectTransform", "sizeDelta": [600, 200], "anchoredPosition": [-200, -100]},
             {"type": "HorizontalLayoutGroup", "spacing": 20, "paddingLeft": 10}]},
          )" + text(31, "EquipmentName", 0, -40) + ", " + text(32, "EquipmentDescription", 0, -100) + ", " +
           text(33, "EquipmentLevel", 0, -160) + ", " + text(34, "EquipmentPrice", 0, -220) + R"(,
          {"id": 35, "name": "EquipmentIcon", "components": [{"type": "RectTransform", "anchoredPosition": [100, 100]},
             {"type": "Image", "raycastTarget": false}]},
          {"id": 36, "name": "Buy", "components": [{"type": "RectTransform", "sizeDelta": [300, 100], "anchoredPosition": [300, -250]},
             {"type": "Image"}, {"type": "Button", "onClick": "@Canvas/RoomWindow#WindowRoom.EquipmentClick"}],
           "children": [)" + text(37, "Label", 0, 0) + ", " + text(53, "Levels", 0, 60) + R"(]}]},
        {"id": 40, "name": "BuyRoomWindow", "components": [
          {"type": "RectTransform", "sizeDelta": [800, 600], "anchoredPosition": [0, -2000]},
          {"type": "Image"},
          {"type": "WindowBuyRoom", "_RT": "@Canvas/BuyRoomWindow", "ButtonLabel": "@Canvas/BuyRoomWindow/Buy/Label",
           "DescriptionLabel": "@Canvas/BuyRoomWindow/Description"}],
         "children": [)" + text(41, "Description", 0, 150) + R"(,
          {"id": 42, "name": "Buy", "components": [{"type": "RectTransform", "sizeDelta": [400, 120], "anchoredPosition": [0, -150]},
             {"type": "Image"}, {"type": "Button", "onClick": "@Canvas/BuyRoomWindow#WindowBuyRoom.BuyRoom"}],
           "children": [)" + text(43, "Label", 0, 0) + R"(]}]}]}],
     "templates": [{"name": "Entry", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
        {"type": "Button", "onClick": "@Entry#EquipmentContainerUI.ClickMe"},
        {"type": "EquipmentContainerUI", "Icon": "@Entry/Icon", "Bacground": "@Entry", "IconBuy": "@Entry/Buy",
         "IconUpgrade": "@Entry/Upgrade", "EquipmentContainerBG_Selected": "#FFD700", "EquipmentContainerBG_NotSelect": "#FFFFFF",
         "EquipmentContainerBG_NotBuyed": "#808080", "EquipmentContainerIcon_Selected": "#FFFFFF",
         "EquipmentContainerIcon_NotSelect": "#C0C0C0"}],
       "children": [
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
        {"name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
        {"name": "Upgrade", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]}]
    })";
}

// What the windows tell the app-events service and the sound player.
struct Heard : game::AppEventRequests, game::SoundRequests {
    // Both lists grow in call order for the whole test, and the tests compare them in full, so one
    // event or sound too many fails as surely as a missing one. A test interested in a later part
    // clears the list first.
    std::vector<std::string> events;
    std::vector<SoundType> sounds;
    void SendEvent(const std::string& _name) override { events.push_back(_name); }
    void Play(SoundType _type) override { sounds.push_back(_type); }
};

// Starts as an unfinished tutorial at step 0. The queries read the fields at the moment of the
// call, so a test can claim it once and then move the tutorial on by assigning to step or
// complete.
struct Tutor : game::TutorRequests {
    bool complete = false;
    int step = 0;
    bool TutorComplete() const override { return complete; }
    int CurTutorStep() const override { return step; }
};

// Each test gets a fresh fixture and so empty records. Names come in three kinds here: Tap,
// TapAndSettle and DumpOf take full scene paths, Label takes a path below Canvas, and Piece, Entry
// and TapEntry take the name of an object under the gym.
class RoomWindows : public test::GameFixture {
protected:
    // Russian, so that a translation never reads as its key.
    void Start(bool gymBought) {
        // Preferences are written before the scene loads, and a test that needs a saved game seeds
        // its keys before it calls Start for the same reason. The two claims come after loading
        // because they are tied to the loaded scene, and before the first frame so that nothing
        // sent during it is lost.
        prefs.SetInt("CurrentLanguage", static_cast<int>(game::LocalizationController::LocalLanguage::RU));
        LoadScene(Studio(gymBought));
        game::AppEventRequests::Current.Claim(&heard, host->scene);
        game::SoundRequests::Current.Claim(&heard, host->scene);
        Frames(1);
    }

    // A finger down and up at the screen point of an interface element or a scene object.
    void Tap(const std::string& path) { Tap(ScreenPointOf(path)); }
    void Tap(glm::vec2 at) {
        TapScreen(at);
    }
    // Finds the entry through its equipment, not through a path, so it works whatever the entry is
    // called in the list. The centre is computed for the 1080 by 1920 screen, and the entry has to
    // be laid out in an open window for the point to mean anything. The wait lets the camera's
    // glide end before positions are compared.
    void TapEntry(const std::string& name) {
        Tap(engine::ScreenRectOf(*Entry(name).gameObject(), {1080.f, 1920.f})->Center());
        Seconds(0.4);
    }
    // Use this where the test looks at the state after a slide. Plain Tap is for effects that are
    // there at once, such as money, levels and labels, or for looking at the moment before a
    // delayed close has run.
    void TapAndSettle(const std::string& path) {
        Tap(path);
        Seconds(0.4);  // the slides and the delayed closes are over
    }
    // The close zone, above the room window.
    void TapOutside() {
        // The open room window is as wide as the screen, with its top edge at 1195.82 and a height
        // of 700, so it covers 495.82 to 1195.82. A tap at 1700 is above that and lands on the
        // full-screen close zone.
        Tap(glm::vec2(540, 1700));
        Seconds(0.4);
    }

    std::string Label(const std::string& path) const {
        return host->scene.Find("Canvas/" + path)->GetComponent<engine::Text>()->text;
    }
    // Expected texts are looked up in the running language, so rewording a translation breaks no
    // test. A key without a translation could slip through such a comparison, which is why some
    // tests also check that Tr(key) differs from the key.
    static std::string Tr(const std::string& key) { return game::LocalizationController::Instance->GetTranslate(key); }
    // A reference to the live balance. Writing through it is a plain assignment to a double that
    // notifies nobody, so a test whose labels depend on the balance calls RefreshUI afterwards.
    // AddMoney is the way that updates an open window by itself.
    double& Money() { return GameController::Instance->CurrentCountMoney; }
    game::Equipment& Piece(const std::string& name) const {
        return *host->scene.Find("Studio/Gym/" + name)->GetComponent<game::Equipment>();
    }
    // Follows the piece's own pointer to its entry. If a second entry is created for the same
    // piece, this returns the newer one, so keep a pointer to the first beforehand if both are
    // needed.
    EquipmentContainerUI& Entry(const std::string& name) const { return *Piece(name).SelfEquipmentContainerUI; }
    game::Room& Gym() const { return *game::RoomController::Instance->Gym; }
    game::WindowRoom& RoomWindow() const { return *game::WindowsController::Instance->RoomWindow; }
    game::WindowBuyRoom& BuyWindow() const { return *game::WindowsController::Instance->BuyRoomWindow; }
    float Height(const game::Window& w) const { return w._RT->anchoredPosition.y; }
    // The list's entries in display order, by their equipment's Id.
    std::vector<std::string> ListOrder() const {
        // Inactive children are listed too: "nosuch" stays in the result although its entry is
        // hidden.
        std::vector<std::string> ids;
        for (const auto* child : host->scene.Find("Canvas/RoomWindow/List")->Children())
            ids.push_back(child->GetComponent<EquipmentContainerUI>()->SelfEquipment->Id);
        return ids;
    }
    // The result points into the dump member, which the next call overwrites, so finish with one
    // result before asking for another. It is null when no window in the dump has that path.
    const nlohmann::ordered_json* DumpOf(const std::string& path) {
        dump = game::DumpState(host->scene);
        for (const auto& w : dump["windows"])
            if (w["path"] == path) return &w;
        return nullptr;
    }
    // The entries are sorted two seconds after the start, and 2.1 seconds gets past that. Opening
    // the gym earlier would find the barbell at the head of the list, while the tests count on the
    // treadmill being selected.
    void OpenGymAfterSort() {
        Seconds(2.1);
        TapAndSettle("Studio/Gym");
    }

    // Claimed by address in Start, so it is a member and lives as long as the fixture, not just as
    // long as one call.
    Heard heard;
    nlohmann::ordered_json dump;
};

TEST_F(RoomWindows, ALockedRoomIsOfferedAtItsFirstRowsPriceAndBoughtOnlyWhenThatIsPaid) {
    Start(false);
    // Row 0 is used twice: its price buys the locked room, and the same price is asked again for
    // the upgrade from level 0 to level 1.
    const double price = (*Gym().SelfConfig)[0]->Price;
    const std::string priceText = game::FormattingNum::Shown(price);
    // Keeps the balance of price - 1 above zero, so the refusal below is about being one short and
    // not about an empty purse.
    ASSERT_GT(price, 1);
    Money() = price - 1;
    TapAndSettle("Studio/Gym");
    // Whole sentences, the price and the room's name in the places each language gives them.
    EXPECT_EQ(Label("BuyRoomWindow/Buy/Label"), engine::Format(Tr("BuyRoomButton"), priceText));
    // The room's name in the player's language, not its designer name "Gym".
    EXPECT_EQ(Label("BuyRoomWindow/Description"), engine::Format(Tr("BuyRoomTitle"), Tr("gym_name")));
    EXPECT_NE(Tr("gym_name"), "gym_name");
    EXPECT_FLOAT_EQ(Height(BuyWindow()), 0.f);
    EXPECT_TRUE(game::WindowsController::Instance->WindowActive);
    // TutorOpenWindow tells the two outcomes of a tap apart: it stays false when the tap opens an
    // offer and turns true further down, when the same tap opens the room window.
    EXPECT_FALSE(host->scene.Find("Studio/Gym")->GetComponent<game::RoomTriger>()->TutorOpenWindow);
    EXPECT_THAT(heard.sounds, ::testing::IsEmpty()) << "the buy-room window opens silently";
    EXPECT_FLOAT_EQ(Height(RoomWindow()), -60.f);

    TapAndSettle("Canvas/BuyRoomWindow/Buy");
    EXPECT_FALSE(Gym().Purchased) << "one short of the price";
    EXPECT_EQ(Money(), price - 1);
    EXPECT_FLOAT_EQ(Height(BuyWindow()), 0.f);

    Money() = price;
    // A plain Tap, because the next checks look at the time between the purchase and the close:
    // the room is already bought and the money gone while the window still counts as active.
    Tap("Canvas/BuyRoomWindow/Buy");
    EXPECT_TRUE(Gym().Purchased);
    EXPECT_EQ(Money(), 0);
    EXPECT_FALSE(host->scene.Find("Studio/Gym/Cover")->ActiveSelf());
    EXPECT_TRUE(game::WindowsController::Instance->WindowActive) << "until the delayed close has run";
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Height(BuyWindow()), -2000.f);
    EXPECT_FALSE(game::WindowsController::Instance->WindowActive);

    // A press that comes while the window slides out pays nothing more.
    Money() = price;
    // The handler is called directly because no tap can reach it. At -2000 from the centre the
    // window, 600 high, ends at -1700, and the lower edge of the screen is at -960.
    BuyWindow().BuyRoom();
    EXPECT_EQ(Money(), price);

    // The next tap opens the room window at level 0, whose upgrade costs the room's price again.
    TapAndSettle("Studio/Gym");
    EXPECT_FLOAT_EQ(Height(RoomWindow()), 1195.82f);
    EXPECT_TRUE(host->scene.Find("Studio/Gym")->GetComponent<game::RoomTriger>()->TutorOpenWindow);
    EXPECT_EQ(Label("RoomWindow/Level"), "0");
    // The room was bought at this price a moment ago. Buying sets the level to 0 and does not
    // count as the first upgrade, so the label still shows row 0.
    EXPECT_EQ(Label("RoomWindow/Upgrade/Price"), priceText);
}

TEST_F(RoomWindows, EntriesAreSortedTwoSecondsAfterStartAndTheRoomOpensOnItsFirst) {
    Start(true);
    // Together with the one frame Start has run, this stays just under the two seconds, so the
    // list is seen in its unsorted state. OpenGymAfterSort then carries the clock past the sort.
    Seconds(1.9);
    EXPECT_THAT(ListOrder(), ElementsAre("barbell", "treadmill", "nosuch")) << "in the order the equipment started";
    OpenGymAfterSort();
    EXPECT_THAT(ListOrder(), ElementsAre("treadmill", "barbell", "nosuch"));
    // Hidden, not removed: the order checked above still has it as the last child.
    EXPECT_FALSE(Entry("Ghost").gameObject()->ActiveSelf()) << "no table row, never listed";
    EXPECT_TRUE(Entry("Barbell").gameObject()->ActiveSelf());

    game::WindowRoom& w = RoomWindow();
    // The first entry after sorting is the treadmill, because its sort key 1 comes before the
    // barbell's 2, although the barbell stands first in the scene.
    EXPECT_EQ(w.ActivedEquipmentContainers, &Entry("Treadmill"));
    EXPECT_TRUE(Entry("Treadmill").Selected);
    EXPECT_FALSE(Entry("Barbell").Selected);
    EXPECT_EQ(Label("RoomWindow/Name"), Tr("gym_name"));
    EXPECT_EQ(Label("RoomWindow/Description"), Tr("gym_desc"));
    EXPECT_EQ(Label("RoomWindow/EquipmentName"), Tr("treadmill_name"));
    EXPECT_EQ(Label("RoomWindow/Buy/Label"), Tr("Buy"));
    EXPECT_EQ(Label("RoomWindow/EquipmentPrice"),
              game::FormattingNum::Shown((*Piece("Treadmill").SelfRoomEquipmentConfig->AllPrice)[0]));
    EXPECT_EQ(Label("RoomWindow/EquipmentLevel"), "0");
    EXPECT_EQ(w.EquipmentIcon->sprite, "Icons/Treadmill");
    // The room's own income shows once its window has asked the upgrade cost.
    EXPECT_EQ(Label("RoomWindow/Money"), game::FormattingNum::Get((*Gym().SelfConfig)[0]->IncomeMoney));
    // Neither piece is bought, so the two colours show which state wins. The treadmill has the
    // Selected colour #FFD700, which is 255, 215, 0, and not the grey of unbought pieces. The
    // barbell, unbought and unselected, has #808080, which is 128 in each channel.
    EXPECT_EQ(Entry("Treadmill").Bacground->color, glm::vec4(1.f, 215.f / 255.f, 0.f, 1.f));
    EXPECT_TRUE(Entry("Treadmill").IconBuy->gameObject()->ActiveSelf());
    EXPECT_FALSE(Entry("Treadmill").IconUpgrade->gameObject()->ActiveSelf());
    EXPECT_EQ(Entry("Barbell").Bacground->color, glm::vec4(128.f / 255.f, 128.f / 255.f, 128.f / 255.f, 1.f));
    EXPECT_THAT(heard.events, ElementsAre("OpenWindow_gym"));
    EXPECT_THAT(heard.sounds, ElementsAre(SoundType::WindowOpen)) << "the first selection of a run clicks nothing";

    const auto* shown = DumpOf("Canvas/RoomWindow");
    ASSERT_TRUE(shown) << dump.dump();
    // The dump names the selected piece by its Id, not by its object name "Treadmill".
    EXPECT_EQ((*shown)["selected"], "treadmill");
    EXPECT_EQ((*shown)["shown"], true);
    EXPECT_FLOAT_EQ((*shown)["anchored_position"][1].get<float>(), 1195.82f);
}

// One window at a time: a bought room tapped while an offer is open takes the offer's place.
TEST_F(RoomWindows, ABoughtRoomTappedWhileAnOfferIsOpenClosesTheOffer) {
    Start(false);
    TapAndSettle("Studio/Gym");
    ASSERT_TRUE(game::WindowsController::Instance->BuyRoomWindow->IsShown());
    host->scene.Find("Studio/Dance")->GetComponent<game::RoomTriger>()->TapMe();  // a finger beside the offer
    // Long enough for both animations: the room window sliding in and the offer sliding out, with
    // its delayed close. WindowActive is one flag for both windows, so the check below has to come
    // after the late close.
    Seconds(0.5);
    EXPECT_TRUE(RoomWindow().IsShown());
    EXPECT_FALSE(game::WindowsController::Instance->BuyRoomWindow->IsShown());
    EXPECT_TRUE(game::WindowsController::Instance->WindowActive) << "the offer's close must not end the room window's";
}

TEST_F(RoomWindows, ThePanelButtonBuysThenUpgradesAtThePriceOfTheLevel) {
    Start(true);
    OpenGymAfterSort();
    game::Equipment& treadmill = Piece("Treadmill");
    const auto& row = *treadmill.SelfRoomEquipmentConfig;
    // The revenue is read before the purchase, and later values are expected as this base plus the
    // treadmill's rows. That way the test does not depend on what the room itself earns.
    const double revenueMoney = Gym().GetCurrentMoneyRevenueRoom();
    const double revenueAudience = Gym().GetCurrenAudienceRevenueRoom();
    const double price0 = (*row.AllPrice)[0], price1 = (*row.AllPrice)[1];

    Money() = price0 - 1;
    Tap("Canvas/RoomWindow/Buy");
    EXPECT_FALSE(treadmill.Purchased);
    EXPECT_EQ(Money(), price0 - 1);

    Money() = price0;  // exactly the price
    Tap("Canvas/RoomWindow/Buy");
    EXPECT_TRUE(treadmill.Purchased);
    EXPECT_TRUE(treadmill.gameObject()->ActiveSelf());
    // Buying leaves the level at 0, and the price is looked up by level, so price0 is paid twice:
    // once to own the treadmill and once to reach level 1. After that the label moves on to
    // price1.
    EXPECT_EQ(treadmill.CurrentLevel, 0);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Gym().GetCurrentMoneyRevenueRoom(), revenueMoney + (*row.IncomeMoney)[0]);
    EXPECT_EQ(Gym().GetCurrenAudienceRevenueRoom(), revenueAudience + (*row.IncomeAudience)[0]);
    EXPECT_EQ(Label("RoomWindow/Buy/Label"), Tr("Upgrade"));
    EXPECT_EQ(Label("RoomWindow/EquipmentPrice"), game::FormattingNum::Shown(price0))
        << "the first upgrade costs the level-0 price again";
    EXPECT_EQ(Label("RoomWindow/Money"), game::FormattingNum::Get(Gym().GetCurrentMoneyRevenueRoom()));
    EXPECT_TRUE(Entry("Treadmill").IconUpgrade->gameObject()->ActiveSelf());
    EXPECT_FALSE(Entry("Treadmill").IconBuy->gameObject()->ActiveSelf());
    // The treadmill stands at x -1, and its position is written to the log with two decimals.
    EXPECT_TRUE(log->Contains("(-1.00, 0.00, 0.00)"));

    Money() = price0 - 1;
    Tap("Canvas/RoomWindow/Buy");
    EXPECT_EQ(treadmill.CurrentLevel, 0);
    EXPECT_EQ(Money(), price0 - 1);

    Money() = price0;
    Tap("Canvas/RoomWindow/Buy");
    EXPECT_EQ(treadmill.CurrentLevel, 1);
    EXPECT_EQ(Money(), 0);
    // Income adds up over the levels reached: at level 1 the treadmill brings rows 0 and 1
    // together, not row 1 in place of row 0.
    EXPECT_EQ(Gym().GetCurrentMoneyRevenueRoom(), revenueMoney + (*row.IncomeMoney)[0] + (*row.IncomeMoney)[1]);
    EXPECT_EQ(Gym().GetCurrenAudienceRevenueRoom(),
              revenueAudience + (*row.IncomeAudience)[0] + (*row.IncomeAudience)[1]);
    EXPECT_EQ(Label("RoomWindow/EquipmentLevel"), "1");
    EXPECT_EQ(Label("RoomWindow/EquipmentPrice"), game::FormattingNum::Shown(price1));
    // Four presses, two events: the two that were one short of the price report nothing.
    EXPECT_THAT(heard.events, ElementsAre("OpenWindow_gym", "BuyEquipment_treadmill", "UpgradeEquipment_treadmill"));
}

TEST_F(RoomWindows, TheRoomUpgradeAndTheCloseWaitForTheTutorial) {
    Tutor tutor;
    Start(true);
    // From here the tutorial counts as unfinished at step 0. The money for the upgrade is there,
    // so the refusal below can come from the tutorial alone.
    game::TutorRequests::Current.Claim(&tutor, host->scene);
    OpenGymAfterSort();
    const double cost = (*Gym().SelfConfig)[0]->Price;
    Money() = cost;
    TapAndSettle("Canvas/RoomWindow/Upgrade");
    EXPECT_EQ(Gym().CurrentLevel, 0) << "the tutorial is not complete";
    EXPECT_EQ(Money(), cost);

    struct Case {
        int step;
        float height;
    };
    // The order of the cases matters. At step 12 the tap is held back and the window stays up,
    // which leaves it open for step 13, where the same tap closes it.
    for (const Case& c : {Case{12, 1195.82f}, Case{13, -60.f}}) {
        tutor.step = c.step;
        TapOutside();
        EXPECT_FLOAT_EQ(Height(RoomWindow()), c.height) << "tutorial step " << c.step;
    }
    EXPECT_FALSE(game::WindowsController::Instance->WindowActive);
    EXPECT_FALSE(host->scene.Find("Canvas/CloseZone")->ActiveSelf());

    tutor.complete = true;
    TapAndSettle("Studio/Gym");
    // With the tutorial done, money is the one thing still in the way: cost - 1 is refused and
    // cost is accepted.
    Money() = cost - 1;
    TapAndSettle("Canvas/RoomWindow/Upgrade");
    EXPECT_EQ(Gym().CurrentLevel, 0) << "one short of the cost";
    Money() = cost;
    TapAndSettle("Canvas/RoomWindow/Upgrade");
    EXPECT_EQ(Gym().CurrentLevel, 1);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Label("RoomWindow/Level"), "1");
    EXPECT_EQ(Label("RoomWindow/Upgrade/Price"), game::FormattingNum::Shown((*Gym().SelfConfig)[1]->Price));
    // The room's own income is replaced by the row of its new level. This differs from a piece of
    // equipment, whose rows add up.
    EXPECT_EQ(Gym().CurrentMoney, (*Gym().SelfConfig)[1]->IncomeMoney);
}

TEST_F(RoomWindows, AtTheEndOfItsTableAnUpgradeShowsMaxAndTakesNothing) {
    // A save from before the tables ended: the gym and its treadmill far past their last rows.
    prefs.SetInt("Level_gym", 100000);
    prefs.SetInt("Purchased_11_treadmill", 1);
    prefs.SetInt("CurrentLevel_11_treadmill", 100000);
    Tutor tutor;
    tutor.complete = true;
    Start(true);
    game::TutorRequests::Current.Claim(&tutor, host->scene);
    OpenGymAfterSort();
    game::Equipment& treadmill = Piece("Treadmill");
    // Guards the seeded keys: if the scene's id or the key format changed, the values above would
    // never be read and the test would be about a new, unbought treadmill.
    ASSERT_EQ(treadmill.LevelKey(), "CurrentLevel_11_treadmill");
    // A level is an index into the table, so the last one is the size minus one. With three rows
    // the levels are 0, 1 and 2.
    const int top = static_cast<int>(treadmill.SelfRoomEquipmentConfig->AllPrice->size()) - 1;
    const int lastRow = static_cast<int>(Gym().SelfConfig->size()) - 1;
    EXPECT_EQ(treadmill.CurrentLevel, top) << "a level past the table is its last";
    EXPECT_EQ(Gym().CurrentLevel, lastRow);
    EXPECT_NE(Tr("Max"), "Max");

    auto* upgrade = host->scene.Find("Canvas/RoomWindow/Upgrade")->GetComponent<engine::Button>();
    auto* buy = host->scene.Find("Canvas/RoomWindow/Buy")->GetComponent<engine::Button>();
    // Two ways of reaching the end. The first round starts from the save that was cut back to the
    // last row, and the second from a last upgrade bought in play. Both must look and behave the
    // same.
    for (int round = 0; round < 2; ++round) {
        Money() = 1e30;
        TapAndSettle("Canvas/RoomWindow/Upgrade");
        Tap("Canvas/RoomWindow/Buy");
        // The handlers are also called directly, because a button that is not interactable would
        // hide whether they refuse by themselves.
        RoomWindow().EquipmentClick();
        RoomWindow().Upgrade();
        EXPECT_EQ(Money(), 1e30) << "nothing is taken at Max";
        EXPECT_EQ(treadmill.CurrentLevel, top);
        EXPECT_EQ(Gym().CurrentLevel, lastRow);
        EXPECT_EQ(Label("RoomWindow/Upgrade/Price"), Tr("Max"));
        EXPECT_EQ(Label("RoomWindow/Buy/Label"), Tr("Max"));
        EXPECT_EQ(Label("RoomWindow/EquipmentPrice"), "");
        EXPECT_FALSE(upgrade->interactable);
        EXPECT_FALSE(buy->interactable);
        // Leaves before stepping back, so the test ends at Max and not one level short of it.
        if (round == 1) break;
        // One level short of the end: the last upgrade is bought at its price, and then it is Max.
        treadmill.CurrentLevel = top - 1;
        Gym().CurrentLevel = lastRow - 1;
        RoomWindow().RefreshUI();
        EXPECT_TRUE(upgrade->interactable);
        EXPECT_TRUE(buy->interactable);
        // Going from level n to n + 1 costs row n, so the last upgrade is paid with the row before
        // the last. In a table of three rows, row 1 leads to level 2.
        Money() = (*treadmill.SelfRoomEquipmentConfig->AllPrice)[static_cast<std::size_t>(top - 1)];
        Tap("Canvas/RoomWindow/Buy");
        EXPECT_EQ(Money(), 0);
        Money() = (*Gym().SelfConfig)[static_cast<std::size_t>(lastRow - 1)]->Price;
        TapAndSettle("Canvas/RoomWindow/Upgrade");
        EXPECT_EQ(Money(), 0);
    }
    // One event from both rounds: presses at Max send none, and neither do the room's upgrades.
    EXPECT_THAT(heard.events, ElementsAre("OpenWindow_gym", "UpgradeEquipment_treadmill"));
}

TEST_F(RoomWindows, TappingAnEntrySelectsItAndTheCameraGlidesToItsEquipment) {
    Start(true);
    OpenGymAfterSort();
    auto* camera = host->scene.Find("Camera");
    const glm::vec3 before = camera->Position();
    // Drops the sound of the window opening, so that the single click expected below belongs to
    // the selection. It also shows that the tap on the locked entry was silent.
    heard.sounds.clear();

    Entry("Barbell").LockSelectedTutor = true;
    TapEntry("Barbell");
    EXPECT_TRUE(Entry("Treadmill").Selected) << "a locked entry ignores taps";
    EXPECT_EQ(camera->Position(), before);

    Entry("Barbell").LockSelectedTutor = false;
    TapEntry("Barbell");
    EXPECT_EQ(RoomWindow().ActivedEquipmentContainers, &Entry("Barbell"));
    EXPECT_TRUE(Entry("Barbell").Selected);
    EXPECT_FALSE(Entry("Treadmill").Selected);
    EXPECT_EQ(Label("RoomWindow/EquipmentName"), Tr("barbell_name"));
    EXPECT_EQ(Label("RoomWindow/EquipmentPrice"),
              game::FormattingNum::Shown((*Piece("Barbell").SelfRoomEquipmentConfig->AllPrice)[0]));
    EXPECT_THAT(heard.sounds, ElementsAre(SoundType::UiClick));
    // The barbell stands at x 1: the camera keeps its height and frames it by its offset.
    EXPECT_NEAR(camera->Position().x, 1.f, 1e-4f);
    // The barbell's position (1, 0, 0) plus the framing offset (0, 0, -20) gives x 1 and z -20,
    // while y stays at the camera's own 20.
    EXPECT_NEAR(camera->Position().y, 20.f, 1e-4f);
    EXPECT_NEAR(camera->Position().z, -20.f, 1e-4f);
}

TEST_F(RoomWindows, EntriesAreNamedAfterTheirEquipmentSoATapCanReachThemByPath) {
    Start(true);
    OpenGymAfterSort();
    // The path ends in the equipment's Id in lower case, not in the scene object's name.
    EXPECT_EQ(Entry("Treadmill").gameObject()->Path(), "Canvas/RoomWindow/List/treadmill");
    EXPECT_EQ(Entry("Barbell").gameObject()->Path(), "Canvas/RoomWindow/List/barbell");
    EXPECT_EQ(Entry("Ghost").gameObject()->Name(), "nosuch");

    TapAndSettle("Canvas/RoomWindow/List/barbell");
    EXPECT_EQ(RoomWindow().ActivedEquipmentContainers, &Entry("Barbell"));

    // A second piece of the same kind gets a name of its own; the first keeps the plain one.
    EquipmentContainerUI* first = &Entry("Treadmill");
    // Makes a second entry for a piece that already has one. The piece's pointer moves to the new
    // entry, which is why Entry("Treadmill") below returns treadmill_2 and the first had to be
    // remembered.
    RoomWindow().CreateEquipmentContainer(Piece("Treadmill"));
    EXPECT_EQ(Entry("Treadmill").gameObject()->Name(), "treadmill_2");
    EXPECT_EQ(host->scene.Find("Canvas/RoomWindow/List/treadmill")->GetComponent<EquipmentContainerUI>(), first);
}

TEST_F(RoomWindows, ARoomWithNothingToListSelectsNothingAndItsButtonBuysNothing) {
    Start(true);
    OpenGymAfterSort();
    // The gym is opened and closed first so that there is an old selection to forget. A treadmill
    // still selected would leave its texts in the panel and let the button buy it from the dance
    // room.
    TapOutside();
    TapAndSettle("Studio/Dance");
    game::WindowRoom& w = RoomWindow();
    EXPECT_EQ(w.SelfRoomController, game::RoomController::Instance->Danceroom);
    EXPECT_EQ(w.ActivedEquipmentContainers, nullptr);
    EXPECT_TRUE(w.TempAllEquipmentContainersInSelectedRoom.empty());
    EXPECT_FALSE(Entry("Treadmill").Selected);
    EXPECT_EQ(Label("RoomWindow/EquipmentName"), "");
    EXPECT_EQ(Label("RoomWindow/EquipmentPrice"), "");
    EXPECT_EQ(Label("RoomWindow/Name"), Tr("dancehall_name"));

    Money() = 10000;
    Tap("Canvas/RoomWindow/Buy");
    EXPECT_EQ(Money(), 10000);
    EXPECT_FALSE(Piece("Treadmill").Purchased);
    const auto* shown = DumpOf("Canvas/RoomWindow");
    ASSERT_TRUE(shown);
    // The key is there with a null value, so a reader of the dump can tell "nothing selected" from
    // a window that reports no selection.
    EXPECT_TRUE((*shown)["selected"].is_null());
}

TEST_F(RoomWindows, DebugKeyOneSlidesInOnlyAWindowThatWasFilled) {
    Start(true);
    // The key is queued and handled in the frames that follow. No room has been opened yet, so the
    // window has nothing to show and the press must leave no trace: no slide, no sound, no event.
    host->input.QueueKeyDown(engine::KeyCode::Alpha1);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Height(RoomWindow()), -60.f);
    EXPECT_FALSE(RoomWindow().IsShown());
    EXPECT_FALSE(game::WindowsController::Instance->WindowActive);
    EXPECT_TRUE(heard.sounds.empty());
    EXPECT_TRUE(heard.events.empty());

    TapAndSettle("Studio/Gym");
    TapOutside();
    ASSERT_FLOAT_EQ(Height(RoomWindow()), -60.f);
    host->input.QueueKeyDown(engine::KeyCode::Alpha1);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Height(RoomWindow()), 1195.82f);
    EXPECT_TRUE(RoomWindow().IsShown());
    // The key chooses no room by itself. The window comes back with the gym, which it kept from
    // the last time it was filled.
    EXPECT_EQ(RoomWindow().SelfRoomController, &Gym());
}

// The prices of `_levels` levels from `_from`, summed.
template <class Price>
double PriceOf(Price _price, int _from, int _levels) {
    // From level 0, three levels cost the prices of rows 0, 1 and 2. The level reached at the end
    // is not paid for, and zero levels cost 0.
    double sum = 0;
    for (int l = _from; l < _from + _levels; ++l) sum += _price(l);
    return sum;
}

TEST_F(RoomWindows, BulkBuyingNeverSpendsMoreThanTheMoneyHeld) {
    // The treadmill is already owned, so each press on its button is an upgrade and its prices can
    // be counted from level 0 just as the room's are.
    prefs.SetInt("Purchased_11_treadmill", 1);
    Start(true);
    OpenGymAfterSort();
    game::Equipment& treadmill = Piece("Treadmill");
    const auto roomPrice = [this](int _l) { return (*Gym().SelfConfig)[static_cast<std::size_t>(_l)]->Price; };
    const auto piecePrice = [&treadmill](int _l) {
        return (*treadmill.SelfRoomEquipmentConfig->AllPrice)[static_cast<std::size_t>(_l)];
    };
    struct Case {
        const char* what;
        game::BuyAmount amount;
        int afforded;   // the money holds this many levels' prices...
        double more;    // ...and this much more, as a share of the next level's price
        int bought;
    };
    // In the first case the money holds nine prices and 0.999 of the tenth, yet nothing is bought,
    // because ten means all or nothing. In the third it holds seven and half of the eighth: Max
    // buys seven and the half remains.
    const Case cases[] = {
        {"x10 one coin short", game::BuyAmount::Ten, 9, 0.999, 0},
        {"x10 exactly", game::BuyAmount::Ten, 10, 0, 10},
        {"Max between two levels", game::BuyAmount::Max, 7, 0.5, 7},
        {"Max short of one", game::BuyAmount::Max, 0, 0.5, 0},
    };
    for (const Case& c : cases) {
        for (bool room : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (room ? ", room" : ", treadmill"));
            // The two lambdas have different types, so one side is wrapped in std::function to
            // give the conditional a common type to convert to.
            const std::function<double(int)> price = room ? std::function<double(int)>(roomPrice) : piecePrice;
            Gym().CurrentLevel = 0;
            treadmill.CurrentLevel = 0;
            RoomWindow().Amount = c.amount;
            // The price after the last afforded level is read even when its share is 0, so the
            // "x10 exactly" case needs both tables to have a row 10, which is at least eleven
            // rows.
            const double held = PriceOf(price, 0, c.afforded) + c.more * price(c.afforded);
            Money() = held;
            RoomWindow().RefreshUI();
            // The price shown is what the press takes: all ten, or what the money buys, or the next level.
            const int shownLevels = c.amount == game::BuyAmount::Ten ? 10 : std::max(c.afforded, 1);
            const std::string button = room ? "RoomWindow/Upgrade" : "RoomWindow/Buy";
            EXPECT_EQ(Label(room ? "RoomWindow/Upgrade/Price" : "RoomWindow/EquipmentPrice"),
                      game::FormattingNum::Shown(PriceOf(price, 0, shownLevels)));
            // One level is shown without a count. When Max can afford nothing, the button still
            // offers the next level at its price, and the label stays empty instead of reading +1.
            EXPECT_EQ(Label(button + "/Levels"), shownLevels > 1 ? "+" + std::to_string(shownLevels) : "");

            Tap("Canvas/" + button);
            EXPECT_EQ(room ? Gym().CurrentLevel : treadmill.CurrentLevel, c.bought);
            EXPECT_DOUBLE_EQ(Money(), held - PriceOf(price, 0, c.bought));
            // Not covered by the check above, which allows for rounding in the sums: a balance
            // that is a hair below zero would pass there and fails here.
            EXPECT_GE(Money(), 0);
        }
    }

    // What Max offers follows the balance while the window is up.
    RoomWindow().Amount = game::BuyAmount::Max;
    Gym().CurrentLevel = 0;
    Money() = 0;
    RoomWindow().RefreshUI();
    // No RefreshUI after this on purpose: adding money has to update the open window by itself,
    // from nothing affordable to three levels.
    GameController::Instance->AddMoney(PriceOf(roomPrice, 0, 3));
    EXPECT_EQ(Label("RoomWindow/Upgrade/Price"), game::FormattingNum::Shown(PriceOf(roomPrice, 0, 3)));
    EXPECT_EQ(Label("RoomWindow/Upgrade/Levels"), "+3");
}

TEST_F(RoomWindows, TenLevelsNearTheEndOfATableStopAtMax) {
    prefs.SetInt("Purchased_11_treadmill", 1);
    Start(true);
    OpenGymAfterSort();
    game::Equipment& treadmill = Piece("Treadmill");
    const auto& prices = *treadmill.SelfRoomEquipmentConfig->AllPrice;
    const int top = static_cast<int>(prices.size()) - 1;
    const int lastRow = static_cast<int>(Gym().SelfConfig->size()) - 1;
    // Three levels are left where ten are asked for. The offer shrinks to those three, and the
    // cost is that of rows top - 3, top - 2 and top - 1.
    treadmill.CurrentLevel = top - 3;
    Gym().CurrentLevel = lastRow - 3;
    RoomWindow().Amount = game::BuyAmount::Ten;
    const double roomCost = PriceOf([this](int _l) { return (*Gym().SelfConfig)[static_cast<std::size_t>(_l)]->Price; },
                                    lastRow - 3, 3);
    const double pieceCost = PriceOf([&prices](int _l) { return prices[static_cast<std::size_t>(_l)]; }, top - 3, 3);
    // Enough for both purchases and 5 over. The rest must survive the second round of presses,
    // which finds both at Max and takes nothing.
    Money() = roomCost + pieceCost + 5;
    RoomWindow().RefreshUI();
    EXPECT_EQ(Label("RoomWindow/Upgrade/Price"), game::FormattingNum::Shown(roomCost));
    EXPECT_EQ(Label("RoomWindow/Upgrade/Levels"), "+3");
    EXPECT_EQ(Label("RoomWindow/EquipmentPrice"), game::FormattingNum::Shown(pieceCost));

    for (int press = 0; press < 2; ++press) {
        Tap("Canvas/RoomWindow/Upgrade");
        Tap("Canvas/RoomWindow/Buy");
    }
    EXPECT_EQ(Gym().CurrentLevel, lastRow);
    EXPECT_EQ(treadmill.CurrentLevel, top);
    EXPECT_DOUBLE_EQ(Money(), 5);
    EXPECT_EQ(Label("RoomWindow/Upgrade/Price"), Tr("Max"));
    EXPECT_EQ(Label("RoomWindow/Upgrade/Levels"), "");
    EXPECT_EQ(Label("RoomWindow/Buy/Label"), Tr("Max"));
    EXPECT_EQ(Label("RoomWindow/Buy/Levels"), "");
    // The list also holds the event of the window opening, so the treadmill's upgrades are counted
    // out of it.
    const auto upgrades = std::count_if(heard.events.begin(), heard.events.end(),
                                        [](const std::string& e) { return e == "UpgradeEquipment_treadmill"; });
    EXPECT_EQ(upgrades, 3) << "one event a level bought";
}

TEST_F(RoomWindows, TheBuyAmountIsRememberedAcrossARestartAndWaitsForTheTutorial) {
    prefs.SetInt("BuyAmount", 7);  // damaged: one level at a time
    Start(true);
    EXPECT_EQ(RoomWindow().Amount, game::BuyAmount::One);
    OpenGymAfterSort();
    EXPECT_EQ(Label("RoomWindow/BuyAmount/Label"), "×1");
    // Each tap moves the toggle one step, from one level to ten and from ten to Max. It is left at
    // Max, the value the restart below has to bring back.
    for (const std::string& shown : {std::string("×10"), Tr("BuyAmountMax")}) {
        Tap("Canvas/RoomWindow/BuyAmount");
        EXPECT_EQ(Label("RoomWindow/BuyAmount/Label"), shown);
    }
    EXPECT_NE(Tr("BuyAmountMax"), "BuyAmountMax");

    // Written before the restart, so the new scene loads the treadmill as owned. Objects of the
    // old scene are gone after it, and everything is looked up again by name.
    prefs.SetInt("Purchased_11_treadmill", 1);
    Restart(Studio(true));
    Tutor tutor;
    game::TutorRequests::Current.Claim(&tutor, host->scene);
    Frames(1);
    // The stored choice is Max although the tutorial is unfinished. The tutorial overrules the
    // choice without changing it, so it can take effect later with no further tap on the toggle.
    EXPECT_EQ(RoomWindow().Amount, game::BuyAmount::Max);

    // Before the tutorial is done a press buys one level, as the tutorial's steps expect, and the toggle
    // says so and waits.
    OpenGymAfterSort();
    EXPECT_EQ(Label("RoomWindow/BuyAmount/Label"), "×1");
    Tap("Canvas/RoomWindow/BuyAmount");
    EXPECT_EQ(RoomWindow().Amount, game::BuyAmount::Max);
    const auto& prices = *Piece("Treadmill").SelfRoomEquipmentConfig->AllPrice;
    // Money for three levels, so Max would offer all three if the tutorial did not hold it to one.
    Money() = prices[0] + prices[1] + prices[2];
    RoomWindow().RefreshUI();
    EXPECT_EQ(Label("RoomWindow/EquipmentPrice"), game::FormattingNum::Shown(prices[0]));
    Tap("Canvas/RoomWindow/Buy");
    EXPECT_EQ(Piece("Treadmill").CurrentLevel, 1);
    // The first press took prices[0]. With the tutorial done the next one spends prices[1] +
    // prices[2] at once, which lifts the treadmill from level 1 to 3 and leaves nothing.
    tutor.complete = true;
    Tap("Canvas/RoomWindow/Buy");
    EXPECT_EQ(Piece("Treadmill").CurrentLevel, 3);
    EXPECT_DOUBLE_EQ(Money(), 0);
    EXPECT_EQ(Label("RoomWindow/BuyAmount/Label"), Tr("BuyAmountMax"));

}

} // namespace

// The top panel's balances and the hidden cheat panel, driven by taps on the interface.
#include "engine/ui/Text.h"
#include "game/economy/CheatPanel.h"
#include "game/economy/GameController.h"
#include "support/GameFixture.h"

namespace {

using game::GameController;

// Screen 1080 x 1920 on a canvas of the same size: a point is its anchored position + (540, 960).
const std::string kScene = R"({"objects": [
  {"id": 1, "name": "Wallet", "components": [{"type": "GameController"}]},
  {"id": 2, "name": "UI", "components": [{"type": "Canvas"},
      {"type": "CheatPanel", "CheatPanelObject": "@UI/Cheats"}], "children": [
    {"id": 3, "name": "Top", "components": [{"type": "RectTransform"},
        {"type": "TopPanelController", "MoneyLabel": "@UI/Top/Money", "AudienceLabel": "@UI/Top/Audience"}],
     "children": [
      {"id": 4, "name": "Money", "components": [{"type": "RectTransform", "anchoredPosition": [0, 800]}, {"type": "Text"}]},
      {"id": 5, "name": "Audience", "components": [{"type": "RectTransform", "anchoredPosition": [200, 800]}, {"type": "Text"}]}]},
    {"id": 6, "name": "Hidden", "components": [{"type": "RectTransform", "anchoredPosition": [-400, 800]},
        {"type": "Button", "onClick": "@UI#CheatPanel.AddButtonClick"}]},
    {"id": 7, "name": "Cheats", "children": [
      {"id": 8, "name": "AddMoney", "components": [{"type": "RectTransform"},
          {"type": "Button", "onClick": "@UI#CheatPanel.AddMoney"}]},
      {"id": 9, "name": "AddAudience", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200]},
          {"type": "Button", "onClick": "@UI#CheatPanel.AddAudience"}]},
      {"id": 10, "name": "Close", "components": [{"type": "RectTransform", "anchoredPosition": [0, -400]},
          {"type": "Button", "onClick": "@UI#CheatPanel.Close"}]}]}]}]})";

constexpr glm::vec2 kHidden{140, 1760};
constexpr glm::vec2 kAddMoney{540, 960};
constexpr glm::vec2 kAddAudience{540, 760};
constexpr glm::vec2 kClose{540, 560};

class Panels : public test::GameFixture {
protected:
    void Load() {
        LoadScene(kScene);
        Frames(1);
    }
    // A finger down for one frame and up in the next: the click comes with the second.
    void Tap(glm::vec2 _at) {
        host->input.QueueFingerDown(0, _at);
        Frames(1);
        host->input.QueueFingerUp(0);
        Frames(1);
    }
    void Taps(int _count, double _apartSeconds = 0) {
        for (int i = 0; i < _count; ++i) {
            if (i > 0) Seconds(_apartSeconds);
            Tap(kHidden);
        }
    }
    std::string Label(const char* _name) const {
        return host->scene.Find(std::string("UI/Top/") + _name)->GetComponent<engine::Text>()->text;
    }
    bool CheatsShown() const { return host->scene.Find("UI/Cheats")->ActiveSelf(); }
};

TEST_F(Panels, TopPanelShowsTheStoredBalancesAtOnceAndFollowsEveryWalletChange) {
    prefs.SetString("CurrentCountMoney", "1234");
    prefs.SetString("CurrentCountAudience", "2500000");
    Load();
    // The wallet raised its money event before the panel's first frame: the panel read both itself.
    EXPECT_EQ(Label("Money"), "1.23K");
    EXPECT_EQ(Label("Audience"), "2.50M");

    GameController::Instance->SubtractMoney(1000);
    EXPECT_EQ(Label("Money"), "234");
    GameController::Instance->AddAudience(-2500000 + 999999);
    EXPECT_EQ(Label("Audience"), "1000.00K");
}

TEST_F(Panels, FiveQuickTapsOpenTheCheatsWhoseButtonsPayIntoTheWallet) {
    Load();
    EXPECT_FALSE(CheatsShown());
    Taps(5);
    Frames(1);
    ASSERT_TRUE(CheatsShown());

    Tap(kAddMoney);
    Tap(kAddMoney);
    Tap(kAddAudience);
    EXPECT_EQ(GameController::Instance->CurrentCountMoney, 3000);
    EXPECT_EQ(GameController::Instance->CurrentCountAudience, 1000);
    EXPECT_EQ(Label("Money"), "3.00K");
    EXPECT_EQ(Label("Audience"), "1.00K");

    Seconds(1);  // past the window: closing keeps it closed
    Tap(kClose);
    Seconds(1);
    EXPECT_FALSE(CheatsShown());
}

TEST_F(Panels, FourTapsOrFiveSpreadOverMoreThanTheWindowOpenNothing) {
    Load();
    auto* cheats = host->scene.Find("UI")->GetComponent<game::CheatPanel>();
    Taps(4);
    Seconds(2);
    EXPECT_FALSE(CheatsShown());
    EXPECT_EQ(cheats->CountButtonClick, 0);  // the window passed: counting starts again

    Taps(5, 0.25);  // the fifth tap comes after the window of the first has closed
    Seconds(2);
    EXPECT_FALSE(CheatsShown());

    // A full five inside a fresh window still open it.
    Taps(5);
    Frames(1);
    EXPECT_TRUE(CheatsShown());
}

} // namespace

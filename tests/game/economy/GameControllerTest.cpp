// The wallet: balances, their events, the debug keys and the save.
#include "engine/text/NumericText.h"
#include "game/economy/GameController.h"
#include "support/GameFixture.h"

namespace {

using game::GameController;

const std::string kWalletScene = R"({"objects": [{"id": 1, "name": "Wallet", "components": [{"type": "GameController"}]}]})";

// Start is called by each test rather than from SetUp, so a test can first put balances in prefs
// or change the culture.
class Wallet : public test::GameFixture {
protected:
    void Start() {
        // Subscribing comes before the scene load, because the wallet raises its first money event
        // while loading and a later subscriber would miss it.
        GameController::OnRefreshMoneyReceived.Subscribe([this] { ++moneyEvents; });
        GameController::OnRefreshAudienceReceived.Subscribe([this] { ++audienceEvents; });
        LoadScene(kWalletScene);
        wallet = GameController::Instance;
        ASSERT_NE(wallet, nullptr);
    }
    GameController* wallet = nullptr;
    int moneyEvents = 0, audienceEvents = 0;
};

TEST_F(Wallet, FirstRunStartsWith1000MoneyAndRaisesOnlyTheMoneyEvent) {
    Start();
    EXPECT_EQ(wallet->CurrentCountMoney, 1000);
    EXPECT_EQ(wallet->CurrentCountAudience, 0);
    EXPECT_EQ(moneyEvents, 1);
    EXPECT_EQ(audienceEvents, 0);
}

// The two money events are the one from loading plus one for SubtractMoney. 1000 - 1500 gives
// -500, so a balance may go negative, and negative amounts are accepted too: 0 - 3 - 2 = -5.
TEST_F(Wallet, NeverRefusesAndRaisesAfterEveryChange) {
    Start();
    wallet->SubtractMoney(1500);
    EXPECT_EQ(wallet->CurrentCountMoney, -500);
    wallet->AddAudience(-3);
    wallet->SubtractAudience(2);
    EXPECT_EQ(wallet->CurrentCountAudience, -5);
    EXPECT_EQ(moneyEvents, 2);
    EXPECT_EQ(audienceEvents, 2);
}

// Both keys go down before the same frame. The second frame would expose a key that counts again
// while held: money must be 1000 + 10000, not 21000.
TEST_F(Wallet, DebugKeysInOneFrameAddToEachBalanceOnce) {
    Start();
    host->input.QueueKeyDown(engine::KeyCode::Alpha2);
    host->input.QueueKeyDown(engine::KeyCode::Alpha3);
    Frames(2);
    EXPECT_EQ(wallet->CurrentCountMoney, 11000);
    EXPECT_EQ(wallet->CurrentCountAudience, 10000);
    EXPECT_EQ(moneyEvents, 2);
    EXPECT_EQ(audienceEvents, 1);
}

// German writes the decimal separator as a comma, so reading "1250.5" by the device's culture
// would fail or give another number.
TEST_F(Wallet, PauseSavesInvariantTextThatTheNextRunReadsBack) {
    Start();
    wallet->AddMoney(250.5);
    wallet->AddAudience(1e15);
    host->Pause(true);
    EXPECT_EQ(prefs.GetString("CurrentCountMoney"), "1250.5");
    EXPECT_EQ(prefs.GetString("CurrentCountAudience"), "1E+15");

    culture = engine::Culture::FromLocaleName("de_DE.UTF-8");  // the device changed its culture
    Restart(kWalletScene);
    EXPECT_EQ(GameController::Instance->CurrentCountMoney, 1250.5);
    EXPECT_EQ(GameController::Instance->CurrentCountAudience, 1e15);
}

// The missing key after Pause(false) also shows that AddMoney by itself writes nothing to prefs.
TEST_F(Wallet, ResumeDoesNotSaveAndQuitSaves) {
    Start();
    wallet->AddMoney(1);
    host->Pause(false);
    EXPECT_FALSE(prefs.HasKey("CurrentCountMoney"));
    host->Quit();
    EXPECT_EQ(prefs.GetString("CurrentCountMoney"), "1001");
}

// Each balance is read on its own: the unreadable audience falls back to 0 and is logged under its
// key, while the money beside it is kept.
TEST_F(Wallet, ReadsCultureTextAndFallsBackOnGarbage) {
    prefs.SetString("CurrentCountMoney", "1234,5");  // written by an older build in a comma culture
    prefs.SetString("CurrentCountAudience", "lots");
    culture = engine::Culture::FromLocaleName("fr_FR.UTF-8");
    MakeHost();
    Start();
    EXPECT_EQ(wallet->CurrentCountMoney, 1234.5);
    EXPECT_EQ(wallet->CurrentCountAudience, 0);
    EXPECT_TRUE(log->Contains("CurrentCountAudience"));
}

TEST_F(Wallet, BalancesThatAreNotNumbersFallBackToTheirDefaults) {
    for (const char* text : {"Infinity", "-Infinity", "NaN"}) {
        SCOPED_TRACE(text);
        prefs.SetString("CurrentCountMoney", text);
        prefs.SetString("CurrentCountAudience", text);
        MakeHost();
        Start();
        EXPECT_EQ(wallet->CurrentCountMoney, 1000);
        EXPECT_EQ(wallet->CurrentCountAudience, 0);
        EXPECT_TRUE(log->Contains("CurrentCountMoney"));
    }
}

// In binary, 0.1 + 0.2 is about 0.30000000000000004. Fifteen digits round that tail away, where
// seventeen would save it.
TEST_F(Wallet, KeepsFifteenSignificantDigits) {
    Start();
    wallet->CurrentCountMoney = 0.1 + 0.2;
    host->Pause(true);
    EXPECT_EQ(prefs.GetString("CurrentCountMoney"), "0.3");
}

} // namespace

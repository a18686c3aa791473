// Interstitial pacing (every 180 s of play after the tutorial, and after room purchases) and the
// boosters: their timers, the growing offer, the booster window and the rewarded video that pays it.
#include <functional>

#include <gmock/gmock.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/Ads.h"
#include "game/ads/Booster.h"
#include "game/ads/InterstitialRequests.h"
#include "game/ads/InterstitialUpdate.h"
#include "game/ads/WindowBoosterAds.h"
#include "game/economy/GameController.h"
#include "game/tutorial/TutorRequests.h"
#include "game/ui/FeedbackRequests.h"
#include "game/ui/WindowsController.h"
#include "support/GameFixture.h"

namespace {

using game::Booster;
using game::SoundType;
using Zanthel::Ads::Ads;

struct Tutor : game::TutorRequests {
    bool complete = true;
    bool TutorComplete() const override { return complete; }
    int CurTutorStep() const override { return complete ? 0 : 5; }
};

struct Sounds : game::SoundRequests {
    std::vector<SoundType> played;
    void Play(SoundType _type) override { played.push_back(_type); }
};

class AdsFixture : public test::GameFixture {
protected:
    // Builds the scene around the given objects, which must hold Canvas/BoosterWindow because
    // WindowsController refers to it. The tutorial and sound objects are claimed once the scene is
    // loaded but before the first frame, so the components' first update already meets them.
    void Start(const std::string& objects) {
        auto& s = host->services;
        engine::HouseAdSettings house;
        house.loadSeconds = 0.5;
        house.interstitialCloseAfter = 2;
        house.rewardedSeconds = 4;
        s.HouseAds().Configure(house);
        s.settings.adSdkKey = std::string(86, 'k');
        s.settings.interstitialUnitId = "00000000000000a1";
        s.settings.rewardedUnitId = "00000000000000a2";
        LoadScene(R"({"objects": [{"id": 1, "name": "Ads", "components": [{"type": "AdsController"}, {"type": "GameController"},
            {"type": "WindowsController", "WindowBooster": "@Canvas/BoosterWindow"}]}, )" + objects + "]}");
        game::TutorRequests::Current.Claim(&tutor, host->scene);
        game::SoundRequests::Current.Claim(&sounds, host->scene);
        Frames(1);
    }
    // Gives the format and not just a yes or no, so a test can tell a rewarded video from an
    // interstitial; nullopt means that nothing is on screen.
    std::optional<engine::HouseAdFormat> Showing() {
        auto ad = host->services.HouseAds().CurrentAd();
        return ad ? std::optional(ad->format) : std::nullopt;
    }
    // Fails when there is no advert to close or it may not be closed yet. The assertion leaves
    // only this helper, so the calling test goes on. The two frames let the game react to the
    // closing.
    void CloseAd() {
        ASSERT_TRUE(host->services.HouseAds().CloseAd());
        Frames(2);
    }

    Tutor tutor;
    Sounds sounds;
};

// An empty canvas keeps the window field's reference whole.
const std::string kPacing = R"({"id": 2, "name": "Pacing", "components": [{"type": "InterstitialUpdate"}]},
    {"id": 3, "name": "Canvas", "children": [{"id": 4, "name": "BoosterWindow", "components": [{"type": "WindowBoosterAds"}]}]})";

TEST_F(AdsFixture, PacingAsksEvery180SecondsOnlyAfterTheTutorial) {
    struct Case {
        bool complete;
        bool shown;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.complete);
        MakeHost();
        Start(kPacing);
        // Set on each pass because the tutor belongs to the fixture, and MakeHost does not reset
        // it.
        tutor.complete = c.complete;
        Seconds(179);
        EXPECT_FALSE(Showing());
        EXPECT_EQ(game::InterstitialUpdate::Instance->CurrentTimeWithoutAdsShow(), 179);
        Seconds(1.5);
        EXPECT_EQ(Showing().has_value(), c.shown);
        // The count returns to 0 in both rows: a mark reached during the tutorial is used up, not
        // kept for later.
        EXPECT_EQ(game::InterstitialUpdate::Instance->CurrentTimeWithoutAdsShow(), 0);
        if (c.shown) {
            Seconds(2);
            CloseAd();
            // Time with the advert on screen counts too: 180.5 + 2 + 177 = 359.5 s is just short
            // of the second mark at 360 s, and the next 1.5 s pass it.
            Seconds(177);
            EXPECT_FALSE(Showing());
            Seconds(1.5);
            EXPECT_TRUE(Showing());  // 180 s after the first
        }
    }
}

TEST_F(AdsFixture, ARoomPurchaseAsksAtOnceAndLeavesTheCountAlone) {
    Start(kPacing);
    tutor.complete = false;
    Seconds(10);
    game::InterstitialRequests::Request();
    Frames(1);
    EXPECT_FALSE(Showing());
    tutor.complete = true;
    // The advert is up before another frame runs, so the request is served within the call. The
    // count stays at 10, so a purchase does not put off the next paced advert.
    game::InterstitialRequests::Request();
    EXPECT_TRUE(Showing());
    EXPECT_EQ(game::InterstitialUpdate::Instance->CurrentTimeWithoutAdsShow(), 10);
}

TEST_F(AdsFixture, AMarkWithNothingLoadedIsLostUntilTheNext) {
    auto& house = host->services.HouseAds();
    Start(kPacing);
    auto s = house.Settings();
    // Changed one frame after the start, before the 0.5 s load can finish, so nothing is ready
    // when the 180 s mark comes.
    s.fillRate = 0;
    house.Configure(s);
    Seconds(181);
    EXPECT_FALSE(Showing());
    s.fillRate = 1;
    house.Configure(s);
    Seconds(10);  // loaded again by the retries
    ASSERT_TRUE(Ads::Loaded(Ads::AdType::Interstitial));
    // 181 + 10 + 168 = 359 s: an interstitial has been ready for a while, yet the missed mark is
    // not made up for. The second mark falls at 360 s, within the next 2 s.
    Seconds(168);
    EXPECT_FALSE(Showing());  // no earlier retry
    Seconds(2);
    EXPECT_TRUE(Showing());
}

// Two boosters and the booster window, with its value, name and description labels and the two buttons.
std::string Boosters(int countAdShow = 0) {
    auto label = [](int id, const std::string& name) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
    };
    // The two boosters mirror each other: X1 waits at -700 and slides in to -440 from the left, X2
    // from 700 to 440 on the right. The countAdShow argument reaches X2 alone.
    return R"({"id": 3, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": 10, "name": "X1", "components": [{"type": "RectTransform", "anchoredPosition": [-700, 300]},
        {"type": "Booster", "BoosterRT": "@Canvas/X1", "HidePos": -700, "ShowPos": -440, "MultiplierReward": 1,
         "NameLabel": "booster_x1_name", "DescLabel": "booster_x1_desc"}]},
      {"id": 11, "name": "X2", "components": [{"type": "RectTransform", "anchoredPosition": [700, 300]},
        {"type": "Booster", "BoosterRT": "@Canvas/X2", "HidePos": 700, "ShowPos": 440, "MultiplierReward": 2,
         "CountAdShow": )" + std::to_string(countAdShow) + R"(, "NameLabel": "n2", "DescLabel": "d2"}]},
      {"id": 4, "name": "BoosterWindow", "components": [{"type": "RectTransform", "anchoredPosition": [0, -1500]},
        {"type": "WindowBoosterAds", "_RT": "@Canvas/BoosterWindow", "ValueLabel": "@Canvas/BoosterWindow/Value",
         "NameLabel": "@Canvas/BoosterWindow/Name", "DescLabel": "@Canvas/BoosterWindow/Desc"}],
       "children": [)" + label(5, "Value") + ", " + label(6, "Name") + ", " + label(7, "Desc") + R"(]},
      {"id": 12, "name": "Holder", "components": [{"type": "BoosterController", "BoosterMoneyX1": "@Canvas/X1", "BoosterMoneyX2": "@Canvas/X2"}]}]})";
}

// The helpers look their objects up again at each call, so they stay valid after a test makes a
// new host and scene.
class AdsBooster : public AdsFixture {
protected:
    Booster& B(const std::string& name) { return *host->scene.Find("Canvas/" + name)->GetComponent<Booster>(); }
    game::WindowBoosterAds& Window() {
        return *dynamic_cast<game::WindowBoosterAds*>(game::WindowsController::Instance->WindowBooster);
    }
    std::string Label(const std::string& name) {
        return host->scene.Find("Canvas/BoosterWindow/" + name)->GetComponent<engine::Text>()->text;
    }
    double Money() { return game::GameController::Instance->CurrentCountMoney; }
    float X(const std::string& name) { return B(name).BoosterRT->anchoredPosition.x; }
    float WindowY() { return Window()._RT->anchoredPosition.y; }
};

TEST_F(AdsBooster, HiddenAtFirstThenShownAfter100SecondsForThirty) {
    Start(Boosters());
    // The scene gives X1 no count, yet it stands at 1 after the start; each later hide adds one.
    EXPECT_EQ(B("X1").CountAdShow, 1);
    EXPECT_EQ(B("X1").CurrentState, Booster::State::Hide);
    Seconds(99.5);
    EXPECT_EQ(B("X1").CurrentState, Booster::State::Hide);
    Seconds(1.5);
    EXPECT_EQ(B("X1").CurrentState, Booster::State::Show);
    EXPECT_FLOAT_EQ(X("X1"), -440.f);  // the 1 s slide is over
    // Two sounds, because both boosters come out at the same moment.
    EXPECT_THAT(sounds.played, ::testing::ElementsAre(SoundType::BoosterShow, SoundType::BoosterShow));
    Seconds(28);
    EXPECT_EQ(B("X1").CurrentState, Booster::State::Show);
    // 101 + 28 + 2.5 = 131.5 s: the 30 s on show ended at about 130 s, which leaves time for the
    // slide back to -700.
    Seconds(2.5);
    EXPECT_EQ(B("X1").CurrentState, Booster::State::Hide);
    EXPECT_EQ(B("X1").CountAdShow, 2);
    EXPECT_FLOAT_EQ(X("X1"), -700.f);
}

// Nothing may lie over a window's controls: a shown booster steps aside while a window is up, takes no
// tap meanwhile, and comes back once the window has gone.
TEST_F(AdsBooster, AShownBoosterStepsAsideWhileAWindowIsShown) {
    Start(Boosters());
    Seconds(101);
    ASSERT_EQ(B("X1").CurrentState, Booster::State::Show);
    ASSERT_FLOAT_EQ(X("X1"), -440.f);
    // The flag alone stands for an open window, as it is what the boosters go by. Stepping aside
    // moves the booster but is not a hide: its state stays Show and its count stays 1.
    game::WindowsController::Instance->WindowActive = true;  // a room window slides in
    Seconds(0.2);
    EXPECT_FLOAT_EQ(X("X1"), -700.f);
    EXPECT_EQ(B("X1").CurrentState, Booster::State::Show);
    B("X1").OpenBoosterWindow();
    EXPECT_EQ(Window().CurrentBooster, nullptr);
    game::WindowsController::Instance->WindowActive = false;
    Seconds(1.1);
    EXPECT_FLOAT_EQ(X("X1"), -440.f);
    EXPECT_EQ(B("X1").CountAdShow, 1);
}

TEST_F(AdsBooster, TheOfferGrowsWithEveryHide) {
    struct Case {
        const char* booster;
        int designerCount;
        int timeOuts;
        const char* offer;
    };
    // One time-out raises X2's offer by 400, from 800 to 1200. A count of 4 set in the scene lifts
    // it by four such steps: 800 + 4 × 400 = 2400.
    const Case cases[] = {{"X1", 0, 0, "400"}, {"X2", 0, 0, "800"}, {"X2", 0, 1, "1.20K"}, {"X2", 4, 0, "2.40K"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.booster << " " << c.designerCount << " " << c.timeOuts);
        MakeHost();
        Start(Boosters(c.designerCount));
        // One full round is 100 s hidden and 30 s shown, with 0.5 s to spare. Rows without a
        // time-out open the window while the booster is still hidden, which is allowed.
        Seconds(130.5 * c.timeOuts);
        B(c.booster).OpenBoosterWindow();
        EXPECT_EQ(Label("Value"), c.offer);
    }
}

TEST_F(AdsBooster, TheWindowOpensAt465WithoutASoundAndClosesTo1500) {
    Start(Boosters());
    sounds.played.clear();
    B("X1").OpenBoosterWindow();
    EXPECT_EQ(Label("Name"), "booster_x1_name");  // no dictionary: the key
    EXPECT_EQ(Label("Desc"), "booster_x1_desc");
    Seconds(0.3);
    EXPECT_FLOAT_EQ(WindowY(), 465.f);
    EXPECT_TRUE(game::WindowsController::Instance->WindowActive);
    EXPECT_TRUE(sounds.played.empty());
    // Closing drops the booster at once, but WindowActive holds until the slide has ended: still
    // true after 0.05 s, false after 0.15 s.
    Window().CloseWindow();
    EXPECT_EQ(Window().CurrentBooster, nullptr);
    Seconds(0.05);
    EXPECT_TRUE(game::WindowsController::Instance->WindowActive);
    Seconds(0.1);
    EXPECT_FALSE(game::WindowsController::Instance->WindowActive);
    EXPECT_FLOAT_EQ(WindowY(), -1500.f);
}

TEST_F(AdsBooster, AVideoWatchedToTheEndPaysTheOfferAndHidesTheBooster) {
    Start(Boosters());
    Seconds(101);  // X1 is out, its count 1
    const double before = Money();
    B("X1").OpenBoosterWindow();
    Window().ShowVideoReward();
    ASSERT_TRUE(Showing());
    // Longer than the 4 s video, so the reward is paid while the advert is still on screen.
    // Closing it afterwards must not pay a second time.
    Seconds(4.5);
    EXPECT_EQ(Money(), before + 400);
    EXPECT_EQ(B("X1").CurrentState, Booster::State::Hide);
    EXPECT_EQ(B("X1").CountAdShow, 2);
    EXPECT_EQ(Window().CurrentBooster, nullptr);
    CloseAd();
    EXPECT_TRUE(log->Contains("Rewarded Ad: Closed"));
    EXPECT_EQ(Money(), before + 400);
}

TEST_F(AdsBooster, ClosedEarlyOrNoVideoPaysNothingAndTheOfferStaysOpen) {
    Start(Boosters());
    B("X1").OpenBoosterWindow();
    Window().ShowVideoReward();  // nothing loaded yet
    EXPECT_FALSE(Showing());
    Seconds(1);
    const double before = Money();
    Window().ShowVideoReward();
    // Half of the 4 s video. Closing here leaves the same booster and amount in the window, so the
    // player can try again.
    Seconds(2);
    CloseAd();
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(Window().CurrentBooster, &B("X1"));
    EXPECT_EQ(Label("Value"), "400");
    EXPECT_TRUE(log->Contains("Rewarded Ad: Closed"));
}

TEST_F(AdsBooster, ABoosterThatSlidOutWhileItsOfferWasOpenIsHiddenOnceMoreWhenPaid) {
    Start(Boosters());
    Seconds(101);
    B("X1").OpenBoosterWindow();  // offer 400
    // The booster's timer runs on under the open window: at 131 s its 30 s on show are over.
    Seconds(30);                  // X1 times out: count 2
    ASSERT_EQ(B("X1").CountAdShow, 2);
    const double before = Money();
    Window().ShowVideoReward();
    Seconds(4.5);
    EXPECT_EQ(Money(), before + 400);  // the amount shown when the window opened
    EXPECT_EQ(B("X1").CountAdShow, 3);
    // Payment comes about 4 s into the video, so some 0.5 s have passed since. Had the period not
    // started again, the time would be over 5 s, counted from the time-out at 130 s.
    EXPECT_LT(B("X1").CurrentTimeShow, 1.f);  // its hidden period starts again
}

// A video on screen and an interstitial asked for meanwhile: the interstitial is refused and changes nothing,
// and the video pays as it would alone. A paced attempt waits for the video to close.
TEST_F(AdsBooster, AVideoWatchedWhileAnInterstitialIsAskedForStillPays) {
    struct Case {
        const char* name;
        double waitBefore;  // from the booster window's opening, at 101 s of play, to the video
        std::function<void()> during;
        bool interstitialAfter;
    };
    // The first row's callback fails the test if a refused show reports completion. In the second
    // the video starts at 101 + 77 = 178 s and is closed after 182.5 s, so the 180 s mark falls
    // while it is up and its interstitial follows the closing. The other two requests are dropped,
    // not queued.
    const Case cases[] = {
        {"a show asked for directly", 0,
         [] { Ads::Show(Ads::AdType::Interstitial, [] { ADD_FAILURE() << "an interstitial that never showed completed"; }); },
         false},
        {"the 180-second pacing mark", 77, [] {}, true},
        {"a room bought", 0, [] { game::InterstitialRequests::Request(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeHost();
        Start(Boosters() + R"(, {"id": 20, "name": "Pacing", "components": [{"type": "InterstitialUpdate"}]})");
        Seconds(101);
        B("X1").OpenBoosterWindow();
        Seconds(c.waitBefore);
        const double before = Money();
        Window().ShowVideoReward();
        ASSERT_EQ(Showing(), engine::HouseAdFormat::Rewarded);
        Seconds(1);
        c.during();
        EXPECT_EQ(Showing(), engine::HouseAdFormat::Rewarded);
        // Being refused must not consume the loaded interstitial, or the paced attempt would find
        // nothing to show once the video closes.
        EXPECT_TRUE(Ads::Loaded(Ads::AdType::Interstitial)) << "the refused show used up the loaded interstitial";
        Seconds(3.5);
        EXPECT_EQ(Money(), before + 400);
        CloseAd();
        Seconds(1.5);
        // An empty result also compares unequal, so the rows that expect no interstitial pass with
        // nothing on screen.
        EXPECT_EQ(Showing() == engine::HouseAdFormat::Interstitial, c.interstitialAfter);
    }
}

} // namespace

// Earnings while away: the credit for the time the studio did not run, its window, and the doubling
// by a rewarded video.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/ui/Text.h"
#include "game/economy/FormattingNum.h"
#include "game/economy/GameController.h"
#include "game/ui/WindowAway.h"
#include "support/GameFixture.h"

namespace {

using game::GameController;
using game::WindowAway;

// Both the saved timestamps and the clock given to the host derive from this value, so each
// absence is exact whenever the test runs. It still fits the 32-bit int that the save time is cast
// to.
constexpr std::int64_t kNow = 1'800'000'000;

class Away : public test::GameFixture {
protected:
    // The object names matter beyond the JSON: the "@Canvas/Away/..." references, Label() and
    // DoubleShown() look objects up by these paths, so a rename has to be made in all of them.
    static std::string Scene() {
        auto text = [](int id, const char* name) {
            return std::string(R"({"id": )") + std::to_string(id) + R"(, "name": ")" + name +
                   R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
        };
        return R"({"objects": [{"id": 1, "name": "Studio", "components": [{"type": "AdsController"},
            {"type": "GameController"}, {"type": "WindowsController"}]},
          {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"id": 3, "name": "Away", "components": [{"type": "RectTransform", "anchoredPosition": [0, -2000]},
              {"type": "WindowAway", "_RT": "@Canvas/Away", "TimeLabel": "@Canvas/Away/Time",
               "MoneyLabel": "@Canvas/Away/Money", "AudienceLabel": "@Canvas/Away/Audience",
               "DoubleButton": "@Canvas/Away/Double"}],
             "children": [)" +
               text(4, "Time") + ", " + text(5, "Money") + ", " + text(6, "Audience") +
               R"(, {"id": 7, "name": "Double", "components": [{"type": "RectTransform"}]}]}]}]})";
    }
    // A run that starts on a save written `_ago` seconds before now by the wall clock (none: never saved),
    // which measured 2 money and 0.5 audience a second.
    void StartAfter(std::optional<std::int64_t> _ago, bool _online = true) {
        // The old host ends before the prefs are written, so nothing it stores on the way out can
        // replace the values set below.
        host->Quit();
        host.reset();
        prefs.SetString("CurrentCountMoney", "0");
        prefs.SetString("CurrentCountAudience", "0");
        prefs.SetString("AwayMoneyPerSecond", "2");
        prefs.SetString("AwayAudiencePerSecond", "0.5");
        // A test may call StartAfter more than once on the same prefs; a credit left pending by
        // the earlier run would otherwise add to the new one.
        for (const char* key : {"AwayPendingSeconds", "AwayPendingMoney", "AwayPendingAudience"}) prefs.DeleteKey(key);
        // A negative `_ago` puts the save in the future: -7200 stores kNow + 7200.
        if (_ago) prefs.SetInt("LastSaveUnixTime", static_cast<int>(kNow - *_ago));
        else prefs.DeleteKey("LastSaveUnixTime");
        MakeHost();
        // Each new host needs this hook again, and before the scene loads. It reads the member
        // `now` at every call, so a test moves time just by changing that member.
        host->clock.now = [this] { return now; };
        auto& s = host->services;
        engine::HouseAdSettings house;
        // The waits in the tests lean on these two numbers: 1 second is enough to load a video, 2
        // seconds stops halfway through one, and 4.5 seconds runs past its end.
        house.loadSeconds = 0.5;
        house.rewardedSeconds = 4;
        s.HouseAds().Configure(house);
        s.settings.adSdkKey = std::string(86, 'k');
        s.settings.interstitialUnitId = "00000000000000a1";
        s.settings.rewardedUnitId = "00000000000000a2";
        if (!_online) s.network.Set(engine::NetworkReachability::Kind::NotReachable);
        LoadScene(Scene());
        Frames(1);
    }
    // Looked up at each call because rebuilding the host replaces the window; don't keep the
    // reference across a restart.
    WindowAway& W() const { return *WindowAway::Instance; }
    double Money() const { return GameController::Instance->CurrentCountMoney; }
    bool DoubleShown() const { return host->scene.Find("Canvas/Away/Double")->ActiveSelf(); }
    std::string Label(const char* _name) const {
        return host->scene.Find(std::string("Canvas/Away/") + _name)->GetComponent<engine::Text>()->text;
    }

    std::int64_t now = kNow;
};

TEST_F(Away, TheTimeAwayIsCreditedAtTheSavedRateUpToEightHours) {
    struct Case {
        std::optional<std::int64_t> ago;
        bool shown;
        double seconds;
        const char* why;
    };
    // The cap is 8 * 3600 = 28800 seconds, so ten and thirty hours give the same credit of 57600
    // money and 14400 audience.
    for (const Case& c : {Case{600, true, 600, "ten minutes"}, Case{36000, true, 28800, "ten hours: the cap"},
                          Case{30 * 3600, true, 28800, "thirty hours: the cap"},
                          Case{-7200, false, 0, "the clock moved back"}, Case{59, false, 0, "under a minute"},
                          Case{std::nullopt, false, 0, "never saved"}}) {
        SCOPED_TRACE(c.why);
        StartAfter(c.ago);
        EXPECT_EQ(W().IsShown(), c.shown);
        EXPECT_EQ(W().Pending.seconds, c.seconds);
        EXPECT_EQ(W().Pending.money, 2 * c.seconds);
        EXPECT_EQ(W().Pending.audience, 0.5 * c.seconds);
        EXPECT_EQ(Money(), 0) << "credited only when collected";
        if (!c.shown) continue;
        EXPECT_EQ(Label("Time"), game::FormattingNum::FullFormatTime(static_cast<float>(c.seconds)));
        EXPECT_EQ(Label("Money"), game::FormattingNum::Shown(2 * c.seconds));
        W().Collect();
        EXPECT_EQ(Money(), 2 * c.seconds);
        EXPECT_EQ(GameController::Instance->CurrentCountAudience, 0.5 * c.seconds);
        EXPECT_FALSE(W().IsShown());
        // A second call must find nothing left to pay: after ten minutes away the money stays 1200
        // and does not become 2400.
        W().Collect();
        EXPECT_EQ(Money(), 2 * c.seconds) << "collected once";
    }
}

TEST_F(Away, TimesTwoIsPaidOnlyForAVideoWatchedToTheEndAndOfflineOnlyCollectIsOffered) {
    StartAfter(600, false);
    Seconds(1);
    EXPECT_TRUE(W().IsShown());
    EXPECT_FALSE(DoubleShown()) << "offline: Collect only";
    // With no video to watch, the call must neither pay nor close the window, so the plain credit
    // can still be collected.
    W().CollectDouble();
    Seconds(5);
    EXPECT_TRUE(W().IsShown());
    EXPECT_EQ(Money(), 0);

    StartAfter(600);
    Seconds(1);  // the video has loaded
    EXPECT_TRUE(DoubleShown());
    W().CollectDouble();
    Seconds(2);
    ASSERT_TRUE(host->services.HouseAds().CloseAd()) << "closed before its end";
    Frames(2);
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(W().IsShown()) << "the window stays, to collect";

    // Time for another video to load after the one that was closed early.
    Seconds(1);
    W().CollectDouble();
    Seconds(4.5);
    // 600 seconds at 2 a second is 1200, doubled to 2400.
    EXPECT_EQ(Money(), 2 * 1200) << "watched to the end: twice the credit";
    EXPECT_FALSE(W().IsShown());
    // Closing the ad after the reward must not pay a second time.
    host->services.HouseAds().CloseAd();
    Frames(2);
    EXPECT_EQ(Money(), 2 * 1200);
}

TEST_F(Away, TheBackgroundStopsTheStudioAndTheResumeCreditsTheGapByTheRateOfPlay) {
    StartAfter(std::nullopt);
    // Two minutes of play earning 3 money and 1 audience a second.
    for (int s = 0; s < 120; ++s) {
        // Only frame time passes in this loop; `now` stays at kNow, which is why the save time
        // checked below equals kNow.
        GameController::Instance->AddIncome(3, 1);
        Seconds(1);
    }
    host->Pause(true);
    EXPECT_EQ(prefs.GetInt("LastSaveUnixTime"), static_cast<int>(kNow));
    // The rate was loaded as 2, so a value near 3 shows that it follows the income of this run.
    EXPECT_NEAR(W().MoneyPerSecond, 3, 0.1);
    const double time = host->time.time;
    Seconds(10);
    EXPECT_EQ(host->time.time, time) << "in the background the studio does not run";
    now += 30;
    host->Pause(false);
    EXPECT_FALSE(W().IsShown()) << "half a minute away";
    host->Pause(true);
    now += 3600;
    host->Pause(false);
    EXPECT_TRUE(W().IsShown());
    // The margin of 400 covers the 0.1 allowed on the rate above: 0.1 * 3600 = 360.
    EXPECT_NEAR(W().Pending.money, 3 * 3600, 400);
    EXPECT_NEAR(W().Pending.audience, 3600, 150);

    // Closed from the background before collecting: the next start offers it again, with the new absence.
    const double offered = W().Pending.money;
    host->Pause(true);
    host->Quit();
    host.reset();
    // Unlike StartAfter, this leaves the prefs alone, so the pending credit, the rate and the save
    // time carry over to the new run.
    MakeHost();
    host->clock.now = [this] { return now; };
    now += 600;
    LoadScene(Scene());
    Frames(1);
    EXPECT_TRUE(W().IsShown());
    EXPECT_NEAR(W().Pending.money, offered + 600 * W().MoneyPerSecond, 1e-6);
    // The two minutes of play already earned money, so the credit is checked as a difference and
    // not as a total.
    const double before = Money();
    W().Collect();
    EXPECT_NEAR(Money(), before + offered + 600 * W().MoneyPerSecond, 1e-6);
}

} // namespace

// The advertising library: the facade's registration and network rule, the mediation adapter's
// connection, loads, retries and the callbacks of its notifications, the advert buttons, the controller.
#include <thread>

#include <gmock/gmock.h>

#include "engine/services/HouseAdSdk.h"
#include "engine/ui/Button.h"
#include "game/ads/AdButtonHandler.h"
#include "game/ads/Ads.h"
#include "game/ads/AdsController.h"
#include "game/ads/MediationAdapter.h"
#include "game/ads/ZanthelManager.h"
#include "support/GameFixture.h"

namespace {

using Zanthel::Ads::Ads;
using AdType = Ads::AdType;
using Zanthel::Ads::Mediations::MediationAdapter;
using Reach = engine::NetworkReachability::Kind;

constexpr const char* kInterstitialId = "00000000000000a1";
constexpr const char* kRewardedId = "00000000000000a2";

// Logs every forwarded call except Loaded, with the number of callbacks in the name ("show",
// "show1", "show2"), so a test can tell which overload the facade picked. The callbacks themselves
// are dropped and never run.
struct FakeMediation : Ads::IAdsMediation {
    std::vector<std::string> calls;
    bool loaded = true;
    void Show(AdType) override { calls.push_back("show"); }
    void Show(AdType, Ads::Callback) override { calls.push_back("show1"); }
    void Show(AdType, Ads::Callback, Ads::Callback) override { calls.push_back("show2"); }
    void HideBanner() override { calls.push_back("hide"); }
    void ShowDebug() override { calls.push_back("debug"); }
    bool Loaded(AdType) override { return loaded; }
};

// The facade's registrations belong to the fixture's scene, which lets go of them as it ends.
class AdsFacade : public test::HostFixture {};

// Before any Init the facade's calls must simply return, and Loaded must answer false. After that
// the second Init is ignored, so all five calls land in `first`, in order, and `second` hears
// nothing.
TEST_F(AdsFacade, UnregisteredDoesNothingThenTheFirstRegistrationStays) {
    Ads::Show(AdType::Interstitial);
    Ads::Show(AdType::Interstitial, [] {});
    Ads::Show(AdType::RewardedVideo, [] {}, [] {});
    Ads::HideBanner();
    Ads::ShowDebug();
    EXPECT_FALSE(Ads::Loaded(AdType::Banner));

    FakeMediation first, second;
    Ads::Init(&first, host->scene);
    Ads::Init(&second, host->scene);
    Ads::Show(AdType::Banner);
    Ads::Show(AdType::Banner, [] {});
    Ads::Show(AdType::Banner, [] {}, [] {});
    Ads::HideBanner();
    Ads::ShowDebug();
    EXPECT_THAT(first.calls, ::testing::ElementsAre("show", "show1", "show2", "hide", "debug"));
    EXPECT_TRUE(second.calls.empty());
}

// The fake keeps `loaded` true throughout, so a false answer can only come from the network rule.
// That rule guards Loaded alone; Show does not consult it.
TEST_F(AdsFacade, LoadedIsFalseWithoutNetworkButShowStillForwards) {
    FakeMediation m;
    engine::NetworkReachability network;
    Ads::Init(&m, host->scene);
    Ads::UseNetwork(&network, host->scene);
    for (Reach r : {Reach::ReachableViaCarrierDataNetwork, Reach::ReachableViaLocalAreaNetwork}) {
        network.Set(r);
        EXPECT_TRUE(Ads::Loaded(AdType::Interstitial));
    }
    network.Set(Reach::NotReachable);
    EXPECT_FALSE(Ads::Loaded(AdType::Interstitial));
    Ads::Show(AdType::Interstitial, [] {}, [] {});
    EXPECT_THAT(m.calls, ::testing::ElementsAre("show2"));
}

// Records on which thread each load was asked for.
struct RecordingSdk : engine::HouseAdSdk {
    // Loads are asked for both on the test's own thread and on a worker, so the list is filled
    // under this lock.
    std::mutex mu;
    std::vector<std::thread::id> interstitialLoads;
    void LoadInterstitial(const std::string& unitId) override {
        {
            // The inner block releases the lock before the base class runs, so its load never
            // happens with `mu` held.
            std::lock_guard lock(mu);
            interstitialLoads.push_back(std::this_thread::get_id());
        }
        HouseAdSdk::LoadInterstitial(unitId);
    }
};

// Runs the real controller and adapter in a scene, over an SDK whose timings are known. Tests
// change `key` or prepare extra objects first, call Start, then move time on with Seconds and
// Frames.
class AdsMediationAdapter : public test::GameFixture {
protected:
    // The scene's adapter listens to `sdk` until the scene goes.
    ~AdsMediationAdapter() override { host.reset(); }

    // Services, timings and settings are all in place before LoadScene, because the scene's
    // controller builds its adapter from them. `extra` is spliced in straight after the first
    // object, so it must begin with a comma, as kButtons does.
    void Start(Reach network = Reach::ReachableViaLocalAreaNetwork, const std::string& extra = "") {
        auto& s = host->services;
        s.UseHouseAds(sdk);
        s.network.Set(network);
        engine::HouseAdSettings house;
        // The waits in the tests lean on these three values: 1 s covers a 0.5 s load, 2.5 s passes
        // the interstitial's 2 s, and 4.5 s passes the rewarded video's 4 s while 1 s does not.
        house.loadSeconds = 0.5;
        house.interstitialCloseAfter = 2;
        house.rewardedSeconds = 4;
        sdk.Configure(house);
        s.settings.adSdkKey = key;
        s.settings.interstitialUnitId = kInterstitialId;
        s.settings.rewardedUnitId = kRewardedId;
        LoadScene(R"({"objects": [{"id": 1, "name": "Ads", "components": [{"type": "AdsController"}]})" + extra + "]}");
        Frames(1);
    }
    // Dereferences the controller's instance and its adapter unchecked, so it is only for use
    // after Start.
    MediationAdapter& Adapter() { return *Zanthel::Ads::Controller::AdsController::Instance()->Adapter(); }
    // A failed ASSERT leaves only this helper, not the test that called it; the test then runs on
    // with the failure recorded.
    void WaitUntilLoaded() {
        Seconds(1);
        ASSERT_TRUE(Ads::Loaded(AdType::Interstitial));
        ASSERT_TRUE(Ads::Loaded(AdType::RewardedVideo));
    }
    // Shows with callbacks that count into `heard`.
    void ShowCounting(AdType type) {
        // Both callbacks write to the same list, so `heard` shows their order as well as which of
        // them ran.
        Ads::Show(type, [this] { heard.push_back("completed"); }, [this] { heard.push_back("closed"); });
    }

    // As a member of the derived class this would be destroyed before the base's `host`. That is
    // why the destructor resets the host first, while the SDK still exists.
    RecordingSdk sdk;
    // Start copies this into the settings, so a change made after Start has no effect.
    std::string key = std::string(86, 'k');
    std::vector<std::string> heard;
};

TEST_F(AdsMediationAdapter, ConnectsInitialisesWithConsentAndLoadsBothKinds) {
    Start();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_TRUE(sdk.HasUserConsent());
    EXPECT_TRUE(sdk.HasSdkKey());
    EXPECT_EQ(Adapter().BannerUnitId(), "");
    WaitUntilLoaded();
    // A banner counts as loaded although no banner unit was set: the two requests counted below
    // are the interstitial's and the rewarded video's.
    EXPECT_TRUE(Ads::Loaded(AdType::Banner));
    EXPECT_EQ(sdk.LoadRequests(), 2);
}

TEST_F(AdsMediationAdapter, WithoutAKeyTheSdkNeverInitialisesAndSaysSo) {
    key.clear();
    Start();
    // Ten times the load time, so a load that was merely slow would have shown up by now.
    Seconds(5);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_FALSE(Adapter().IsWired());
    EXPECT_FALSE(Ads::Loaded(AdType::RewardedVideo));
    EXPECT_TRUE(log->Contains("Ads SDK: no SDK key was set; the SDK does not initialise and no advert will load"));
}

// The video is shown while online and the network drops during it, so the first load to fail is
// the one that its close asks for.
TEST_F(AdsMediationAdapter, LoadsFailWhileOfflineAndResumeOnceTheNetworkIsBack) {
    Start();
    WaitUntilLoaded();
    ShowCounting(AdType::RewardedVideo);
    host->services.network.Set(Reach::NotReachable);
    Seconds(1);
    ASSERT_TRUE(sdk.CloseAd());  // the reload asked for at the close fails, and so does every retry
    const int before = sdk.LoadRequests();
    Seconds(10);
    // A failed load and its wait take about 3.5 s, so 10 s hold at least two retries. The lower
    // bound leaves room for where in that cycle the count began.
    EXPECT_GE(sdk.LoadRequests(), before + 2);
    host->services.network.Set(Reach::ReachableViaLocalAreaNetwork);
    // The network's return does not start a load by itself; the adapter waits for its next retry.
    EXPECT_FALSE(Ads::Loaded(AdType::RewardedVideo));
    Seconds(5);  // the next retry, 3 s after the last failure, and its load
    EXPECT_TRUE(Ads::Loaded(AdType::RewardedVideo));
}

// With checks every 3 s, the 7 s wait covers those at about 3 and 6 s. The network then returns,
// and 3 s more reach the check at about 9 s, which connects.
TEST_F(AdsMediationAdapter, OfflineItWaitsInStepsOfThreeRealSecondsThenConnects) {
    Start(Reach::NotReachable);
    host->time.timeScale = 0.f;  // real time decides, not game time
    Seconds(7);
    const auto connects = std::count(log->lines.begin(), log->lines.end(), "Ads: connecting the mediation events");
    EXPECT_EQ(connects, 1);  // said once, however long it waits
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_FALSE(Ads::Loaded(AdType::Banner));
    host->services.network.Set(Reach::ReachableViaCarrierDataNetwork);
    Seconds(3);
    EXPECT_TRUE(sdk.IsInitialized());
    WaitUntilLoaded();
}

TEST_F(AdsMediationAdapter, CallbacksFollowTheNotificationsOfEachKind) {
    struct Case {
        AdType type;
        double watched;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {AdType::RewardedVideo, 4.5, {"completed", "closed"}},  // watched to the end
        {AdType::RewardedVideo, 1.0, {"closed"}},               // closed early
        {AdType::Interstitial, 2.5, {"completed"}},             // onClosed never runs
    };
    Start();
    // The cases share one scene. Each closes its advert, so the WaitUntilLoaded of the next also
    // proves that a close leads to a reload.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Zanthel::Ads::AdTypeName(c.type) << " after " << c.watched);
        WaitUntilLoaded();
        // Cleared only after the wait, so nothing left from the case before can count for this
        // one.
        heard.clear();
        ShowCounting(c.type);
        Seconds(c.watched);
        if (c.type == AdType::Interstitial) {
            EXPECT_TRUE(heard.empty());  // not at show
        }
        ASSERT_TRUE(sdk.CloseAd());
        Frames(2);
        EXPECT_EQ(heard, c.expected);
    }
}

// A show replaces only the callbacks it carries. The second show brings a completion callback but
// no close callback, so the one stored by the first show runs again.
TEST_F(AdsMediationAdapter, StoredCallbacksStayUntilAShowThatCarriesNewOnes) {
    Start();
    WaitUntilLoaded();
    ShowCounting(AdType::RewardedVideo);
    // Well short of the 4 s of the video, so the first close reports "closed" without "completed".
    Seconds(0.5);
    // Not ready while one is on screen: nothing is stored or shown.
    Ads::Show(AdType::RewardedVideo, [this] { heard.push_back("lost"); }, [this] { heard.push_back("lost"); });
    sdk.CloseAd();
    Frames(2);
    EXPECT_EQ(heard, std::vector<std::string>{"closed"});

    WaitUntilLoaded();
    heard.clear();
    Ads::Show(AdType::RewardedVideo, [this] { heard.push_back("second completed"); });
    Seconds(4.5);
    sdk.CloseAd();
    Frames(2);
    // The close goes to the earlier show's onClosed.
    EXPECT_EQ(heard, (std::vector<std::string>{"second completed", "closed"}));
}

// With a fail rate of 1 no advert reaches the screen, so neither callback may run. Each of the two
// shows uses up its advert and asks for a new load within the few frames here, without the 3 s
// wait that follows a failed load: hence `loads + 2`.
TEST_F(AdsMediationAdapter, FailedDisplayCallsNothingAndReloadsAtOnce) {
    Start();
    WaitUntilLoaded();
    auto house = sdk.Settings();
    house.displayFailRate = 1.0;
    sdk.Configure(house);
    const int loads = sdk.LoadRequests();
    ShowCounting(AdType::RewardedVideo);
    Frames(2);  // the failure frees the screen for the next show
    ShowCounting(AdType::Interstitial);
    Frames(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(sdk.LoadRequests(), loads + 2);
}

// Counted from Start, load 1 fails at 0.5 s and load 2 starts at 3.5 s. The checks fall at 0.6 s
// (one load), 3.2 s (still one) and 3.8 s (two). Loads 3 and 4 start at about 7 and 10.5 s, so the
// last check at 10.8 s finds four.
TEST_F(AdsMediationAdapter, FailedLoadRetriesEveryThreeSecondsFromTheWorker) {
    Start();
    auto house = sdk.Settings();
    // Set while the first load is still under way; the outcome is decided when the load ends, so
    // this one already fails.
    house.fillRate = 0.0;
    sdk.Configure(house);
    Seconds(0.6);  // the first load has failed
    const std::thread::id main = std::this_thread::get_id();
    ASSERT_EQ(sdk.interstitialLoads.size(), 1u);
    EXPECT_EQ(sdk.interstitialLoads[0], main);
    Seconds(2.6);
    EXPECT_EQ(sdk.interstitialLoads.size(), 1u);
    Seconds(0.6);
    ASSERT_EQ(sdk.interstitialLoads.size(), 2u);
    // The first load ran on the test's thread, but a retry comes from another one, so code reached
    // from a load must not assume the main thread.
    EXPECT_NE(sdk.interstitialLoads[1], main);
    Seconds(7);  // no limit: one more every 3.5 s of load and wait
    EXPECT_EQ(sdk.interstitialLoads.size(), 4u);
    EXPECT_FALSE(Ads::Loaded(AdType::Interstitial));
}

TEST_F(AdsMediationAdapter, UnitsLandByKindAndTheLaterOfAKindWins) {
    Start();
    using Unit = MediationAdapter::AdUnit;
    // Built by hand, beside the scene's own adapter. "r2" replaces "r1" because it comes later,
    // and the unit of kind 9 is passed over without an error, whereas Loaded and Show throw for an
    // unknown kind.
    MediationAdapter adapter(*host, "key", false,
                             {Unit(AdType::RewardedVideo, "r1"), Unit(AdType::Banner, "b"),
                              Unit(AdType::Interstitial, "i"), Unit(AdType::RewardedVideo, "r2"),
                              Unit(static_cast<AdType>(9), "skipped")});
    EXPECT_EQ(adapter.InterstitialUnitId(), "i");
    EXPECT_EQ(adapter.RewardedUnitId(), "r2");
    EXPECT_EQ(adapter.BannerUnitId(), "b");
    EXPECT_FALSE(adapter.HasUserConsent());
    try {
        adapter.Loaded(static_cast<AdType>(7));
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Wrong argument type: 7!");
    }
    EXPECT_THROW(adapter.Show(static_cast<AdType>(3), [] {}), std::invalid_argument);
}

TEST_F(AdsMediationAdapter, TheLibraryRunsOnOneHelperObject) {
    using Zanthel::Manager::ZanthelManager;
    Start();
    MediationAdapter second(*host, "key", true, {});
    auto helpers = [this] {
        int n = 0;
        // Only active objects count, since a helper that has been switched off may still be in the
        // scene.
        for (const auto& o : host->scene.Objects()) n += o->Name() == "[ZanthelManager]" && o->ActiveSelf();
        return n;
    };
    EXPECT_EQ(helpers(), 1);
    // One made by hand steps aside; once the helper is gone, the next adapter makes a new one.
    auto* extra = host->scene.CreateObject("extra")->AddComponent<ZanthelManager::Helper>();
    EXPECT_FALSE(extra->gameObject()->ActiveSelf());
    // Switching the helper off is enough for it to count as gone: the third adapter makes a new
    // one, and `helper` then points to that.
    ZanthelManager::helper->gameObject()->SetActive(false);
    MediationAdapter third(*host, "key", true, {});
    EXPECT_EQ(helpers(), 1);
    EXPECT_TRUE(ZanthelManager::helper->gameObject()->ActiveInHierarchy());
}

TEST_F(AdsMediationAdapter, DeveloperModeOpensTheDebugger) {
    // Loads the scene without Start, so the host keeps its own advert service, and that is the one
    // asked below instead of `sdk`.
    LoadScene(R"({"objects": [{"id": 1, "name": "Ads", "components": [{"type": "AdsController", "_isDeveloperMode": true}]}]})");
    Frames(1);
    EXPECT_TRUE(host->services.HouseAds().DebuggerShown());
}

// Buttons: one offering a rewarded video, active before the controller's first frame, and a banner one.
const std::string kButtons = R"(,
  {"id": 2, "name": "Watch", "components": [{"type": "Button"}, {"type": "AdButtonHandler"}]},
  {"id": 3, "name": "Banner", "components": [{"type": "Button"}, {"type": "AdButtonHandler", "_adType": "Banner"}]})";

TEST_F(AdsMediationAdapter, ButtonsFollowTheirKindAndTheNetwork) {
    Start(Reach::ReachableViaLocalAreaNetwork, kButtons);
    auto interactable = [this](const char* name) {
        return host->scene.Find(name)->GetComponent<engine::Button>()->interactable;
    };
    // Start runs a single frame and the load takes 0.5 s, so the rewarded video cannot be ready
    // yet.
    EXPECT_FALSE(interactable("Watch"));  // checked at creation, before any adapter
    Seconds(1);
    EXPECT_TRUE(interactable("Watch"));  // the loaded notification

    // The banner button looks when it becomes active.
    auto* banner = host->scene.Find("Banner");
    // Unreachable sits between two reachable kinds, so the button has to go off and also come back
    // on.
    for (Reach r : {Reach::ReachableViaLocalAreaNetwork, Reach::NotReachable, Reach::ReachableViaCarrierDataNetwork}) {
        host->services.network.Set(r);
        banner->SetActive(false);
        Frames(1);
        banner->SetActive(true);
        Frames(1);
        EXPECT_EQ(interactable("Banner"), r != Reach::NotReachable);
    }
}

// The load ends while the button's object is inactive, so its notification goes by unused. The
// button must ask for itself when it is activated, or it would stay off until some later
// notification.
TEST_F(AdsMediationAdapter, AnInactiveButtonIgnoresNotificationsAndLooksAgainWhenBack) {
    Start(Reach::ReachableViaLocalAreaNetwork, kButtons);
    auto* watch = host->scene.Find("Watch");
    watch->SetActive(false);
    Seconds(1);
    auto* button = watch->GetComponent<engine::Button>();
    EXPECT_FALSE(button->interactable);
    watch->SetActive(true);
    Frames(1);
    EXPECT_TRUE(button->interactable);
}

} // namespace

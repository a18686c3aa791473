// The analytics hooks (the attribution connection, the social SDK's start and the game's app events)
// and the house adverts' full-screen panel.
#include <gmock/gmock.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/Ads.h"
#include "game/ads/AppEventRequests.h"
#include "game/ads/AttributionHandler.h"
#include "game/localization/LocalizationController.h"
#include "support/GameFixture.h"

namespace {

using Zanthel::Ads::Ads;

// These tests judge the hooks by the host's event log, read back as JSON lines, so both the order
// and the content of what was recorded count.
class AdsAnalytics : public test::GameFixture {
protected:
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const auto& line : host->services.events.Lines()) kinds.push_back(line["kind"]);
        return kinds;
    }
    void Start() {
        // Set before the scene loads, so the key is there when the components first run. A run of
        // one letter is also easy to search for in the log afterwards.
        host->services.settings.attributionKey = std::string(32, 'A');
        LoadScene(R"({"objects": [{"id": 1, "name": "Analytics", "components": [
            {"type": "SocialSdkController"}, {"type": "AttributionHandler"}]}]})");
    }
};

TEST_F(AdsAnalytics, TheSocialSdkStartsAtCreationAndTheAttributionOnceOnTheFirstFrame) {
    Start();
    EXPECT_THAT(Kinds(), ::testing::ElementsAre("app_events_init"));  // creation only
    // Three frames instead of one give a repeated connect or activation the chance to appear, and
    // the exact list below would then fail.
    Frames(3);
    EXPECT_THAT(Kinds(), ::testing::ElementsAre("app_events_init", "attribution_connect", "activate_app"));
    EXPECT_EQ(host->services.localAttribution.Instances(), 1);
}

TEST_F(AdsAnalytics, AnSdkAlreadyStartedIsActivatedAtOnceAndAFailedStartIsLogged) {
    struct Case {
        bool initialisedBefore;
        bool fails;
        std::vector<std::string> kinds;
        bool logged;
    };
    const Case cases[] = {
        {true, false, {"app_events_init", "activate_app"}, false},  // the first init is the earlier run's
        {false, true, {"app_events_init"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initialisedBefore);
        // A new host for each row starts with an empty event log and request count, so the SDK
        // reference has to be taken after it.
        MakeHost();
        auto& sdk = host->services.localAppEvents;
        sdk.failInit = c.fails;
        if (c.initialisedBefore) {
            sdk.Init({});
            sdk.Step();
        }
        LoadScene(R"({"objects": [{"id": 1, "name": "Social", "components": [{"type": "SocialSdkController"}]}]})");
        Frames(2);
        EXPECT_EQ(Kinds(), c.kinds);
        // One request in both rows: in the first it is the one made above, so the controller added
        // none, and in the second the failed start is not tried again within the two frames.
        EXPECT_EQ(sdk.InitRequests(), 1);
        EXPECT_EQ(log->Contains("Failed to initialise the social SDK"), c.logged);
    }
}

TEST_F(AdsAnalytics, TheGamesEventsReachTheFileWithTheirValues) {
    Start();
    game::AppEventRequests::Send("TutorStep", 4.f);
    game::AppEventRequests::Send("OpenWindow_gym");
    game::AttributionHandler::MethodWithCustomEvent("level_up");
    Frames(1);
    game::AttributionHandler::MethodWithCustomEvent("level_up");
    game::AttributionHandler::CompletedIosPurchase("pack", "USD", 1, 1.99, "T-1", "receipt");
    const auto lines = host->services.events.Lines();
    // An assertion, not an expectation, because the fixed indexes below would read past the end of
    // a shorter log.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1]["name"], "TutorStep");
    EXPECT_EQ(lines[1]["value"], 4.0);
    EXPECT_EQ(lines[2]["name"], "OpenWindow_gym");
    EXPECT_TRUE(lines[2]["value"].is_null());
    // Before the first frame the handler is not connected and sends nothing.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l["name"] == "level_up"; }), 1);
    EXPECT_EQ(lines.back()["kind"], "attribution_transaction");
    EXPECT_EQ(lines.back()["transaction"], "T-1");
    // Searches the whole text of each line, so the attribution key may not turn up in any field.
    for (const auto& l : lines) EXPECT_EQ(l.dump().find(std::string(32, 'A')), std::string::npos);
}

// The panel over everything: its backdrop, title, countdown on the close button and progress.
const char* kPanel = R"({"objects": [{"id": 1, "name": "Ads", "components": [{"type": "AdsController"}]},
  {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
   {"id": 3, "name": "AdPanel", "components": [{"type": "RectTransform"},
     {"type": "HouseAdPanel", "Panel": "@Canvas/AdPanel/Panel", "TitleLabel": "@Canvas/AdPanel/Panel/Title",
      "CountdownLabel": "@Canvas/AdPanel/Panel/Close/Countdown", "ProgressLabel": "@Canvas/AdPanel/Panel/Progress",
      "CloseButton": "@Canvas/AdPanel/Panel/Close"}],
    "children": [{"id": 4, "name": "Panel", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}],
      "children": [
       {"id": 5, "name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"id": 6, "name": "Progress", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"id": 7, "name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "onClick": "@Canvas/AdPanel#HouseAdPanel.Close"}],
        "children": [{"id": 8, "name": "Countdown", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]}]}]})";

// The same panel with its texts in the player's language.
std::string TranslatedPanel() {
    std::string scene = kPanel;
    // The closing brace is part of the searched text, so the new component goes in right after
    // HouseAdPanel on the same object. The text must match kPanel to the letter, since replace
    // throws when find gives npos.
    const std::string close = R"("CloseButton": "@Canvas/AdPanel/Panel/Close"})";
    scene.replace(scene.find(close), close.size(), close + R"(, {"type": "HouseAdTexts"})");
    // Must equal the opening of kPanel, because its length is what gets cut off before the new
    // object goes in front. Id 9 is free, as the panel uses 1 to 8.
    const std::string first = R"({"objects": [)";
    return first + R"({"id": 9, "name": "Languages", "components": [{"type": "LocalizationController"}]}, )" +
           scene.substr(first.size());
}

class AdsHousePanel : public test::GameFixture {
protected:
    // An advert takes 0.2 s to load and the method ends by waiting 0.5 s, so a test can show one
    // straight after it.
    void Start(const std::string& _scene = kPanel) {
        engine::HouseAdSettings s;
        s.loadSeconds = 0.2;
        s.interstitialCloseAfter = 3;
        s.rewardedSeconds = 10;
        host->services.HouseAds().Configure(s);
        host->services.settings.adSdkKey = std::string(86, 'k');
        host->services.settings.interstitialUnitId = "00000000000000a1";
        host->services.settings.rewardedUnitId = "00000000000000a2";
        LoadScene(_scene);
        Seconds(0.5);
    }
    engine::GameObject* Panel() { return host->scene.Find("Canvas/AdPanel/Panel"); }
    std::string Text(const std::string& path) {
        return host->scene.Find("Canvas/AdPanel/Panel/" + path)->GetComponent<engine::Text>()->text;
    }
    engine::Button& Close() { return *host->scene.Find("Canvas/AdPanel/Panel/Close")->GetComponent<engine::Button>(); }
    // Goes through the input queue and the button's place on screen instead of calling Close, so a
    // button that is not interactable has its chance to ignore the tap. Press and release fall in
    // different frames.
    void TapClose() {
        host->input.QueueFingerDown(0, *host->ui.ScreenPointOf("Canvas/AdPanel/Panel/Close", why));
        Frames(1);
        host->input.QueueFingerUp(0);
        Frames(2);
    }
    std::string why;
};

TEST_F(AdsHousePanel, TheInterstitialCountsDownBeforeItsCloseButtonWorks) {
    Start();
    EXPECT_FALSE(Panel()->ActiveSelf());
    Ads::Show(Ads::AdType::Interstitial);
    Frames(1);
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_EQ(Text("Title"), "Sponsored");
    EXPECT_EQ(Text("Close/Countdown"), "3");
    EXPECT_FALSE(Close().interactable);
    TapClose();
    EXPECT_TRUE(Panel()->ActiveSelf());
    // With the frames already run, this goes past the 3 s of interstitialCloseAfter, so the
    // countdown empties and the button wakes.
    Seconds(3);
    EXPECT_EQ(Text("Close/Countdown"), "");
    EXPECT_TRUE(Close().interactable);
    TapClose();
    EXPECT_FALSE(Panel()->ActiveSelf());
}

TEST_F(AdsHousePanel, TheRewardedVideoShowsItsProgressAndMayBeClosedAtAnyTime) {
    Start();
    Ads::Show(Ads::AdType::RewardedVideo, [] {}, [] {});
    Seconds(5.5);  // the panel shows the frame before's video time
    EXPECT_EQ(Text("Title"), "Rewarded video");
    EXPECT_THAT(Text("Progress"), ::testing::HasSubstr("(54%)"));
    // About 4.5 s of the 10 are left, and the countdown rounds up to 5. Unlike the interstitial's,
    // this countdown does not hold the button back.
    EXPECT_EQ(Text("Close/Countdown"), "5");
    EXPECT_TRUE(Close().interactable);
    Seconds(4.6);
    EXPECT_EQ(Text("Progress"), "Reward granted");
    TapClose();
    EXPECT_FALSE(Panel()->ActiveSelf());
}

TEST_F(AdsHousePanel, ItsTextsAreInThePlayersLanguageAndFollowAChangeOfIt) {
    // Stored before Start, so the language is already chosen when the scene's
    // LocalizationController is created.
    prefs.SetInt("CurrentLanguage", 1);
    Start(TranslatedPanel());
    Ads::Show(Ads::AdType::RewardedVideo, [] {}, [] {});
    Seconds(5.5);
    EXPECT_EQ(Text("Title"), "Видео с наградой");
    EXPECT_THAT(Text("Progress"), ::testing::HasSubstr("награду (54\u00a0%)"));
    // The language changes while the video is on screen: the title must follow within a frame, and
    // the progress text at the video's end.
    game::LocalizationController::Instance->ChangeLanguage(game::LocalizationController::LocalLanguage::JP);
    Frames(1);
    EXPECT_EQ(Text("Title"), "報酬動画");
    Seconds(4.6);
    EXPECT_EQ(Text("Progress"), "報酬を獲得しました");
}

TEST_F(AdsHousePanel, TheMusicIsQuieterWhileAnAdvertShows) {
    std::string scene = kPanel;
    const std::string first = R"({"objects": [)";
    scene = first + R"({"id": 9, "name": "Sounds", "components": [{"type": "SoundController", "_musicClip": "Music"}]}, )" +
            scene.substr(first.size());
    Start(scene);
    const auto* out = host->audio.Silent();
    EXPECT_FLOAT_EQ(out->MusicVolume(), 0.35f);
    Ads::Show(Ads::AdType::Interstitial);
    Frames(2);
    // A quarter of the usual level while the advert is up: 0.35 × 0.25 = 0.0875.
    EXPECT_FLOAT_EQ(out->MusicVolume(), 0.35f * 0.25f);
    Seconds(3);
    TapClose();
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_FLOAT_EQ(out->MusicVolume(), 0.35f);
}

} // namespace

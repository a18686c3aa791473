// The platform stand-ins: the task facility's delay and worker, the house adverts' loads, shows and
// closes, the analytics file, and the account settings with their overrides.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>

#include "engine/services/AppEventsSdk.h"
#include "engine/services/AttributionSdk.h"
#include "engine/services/EventFile.h"
#include "engine/services/HouseAdSdk.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/TaskFacility.h"
#include "engine/storage/ScratchDir.h"

namespace {

using engine::HouseAdFormat;
using engine::HouseAdSdk;
using engine::HouseAdSettings;
using ::testing::HasSubstr;
using ::testing::Not;

// The delay is in milliseconds and Advance takes seconds, so 2.999 leaves the 3000 one millisecond
// short and the next 0.001 makes it due.
TEST(AdsTaskFacility, ContinuationRunsOnTheWorkerOnceTheClockPassesItsDelay) {
    engine::TaskFacility tasks;
    std::atomic<int> runs{0};
    // Written on the worker and read here without a lock, which works because Advance returns
    // after the due work has finished.
    std::thread::id ranOn;
    tasks.Delay(3000, [&] {
        ranOn = std::this_thread::get_id();
        ++runs;
    });
    tasks.Advance(2.999);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(tasks.Pending(), 1u);
    tasks.Advance(0.001);
    EXPECT_EQ(runs, 1);  // Advance waits for what fell due
    EXPECT_EQ(ranOn, tasks.WorkerId());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(tasks.Pending(), 0u);
}

// The first advance reaches 10 ms: one continuation throws, the other queues a follow-up that runs
// at once, so runs is 1. The one at 20 ms waits for the second advance and makes it 2.
TEST(AdsTaskFacility, ChainedAndThrowingContinuationsKeepTheWorkerGoing) {
    engine::TaskFacility tasks;
    std::atomic<int> runs{0};
    // The exception must be caught and counted on the worker. One that escaped a thread would end
    // the whole process.
    tasks.Delay(10, [&] { throw std::runtime_error("lost"); });
    // One that asks for no delay runs within the same advance.
    tasks.Delay(10, [&] { tasks.Delay(0, [&] { ++runs; }); });
    tasks.Delay(20, [&] { ++runs; });
    tasks.Advance(0.01);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tasks.Failures(), 1);
    tasks.Advance(0.01);
    EXPECT_EQ(runs, 2);
}

// Drives the advert SDK by hand: Make builds and initialises it, Step moves its time on, and Take
// hands over the events recorded since the last call.
class AdsHouseSdk : public ::testing::Test {
protected:
    struct Heard {
        std::vector<std::string> events;
    };
    // May be called again within a test, which replaces the SDK but keeps events not yet taken.
    // Subscriptions come before initialisation so that the init event is caught too.
    void Make(HouseAdSettings s) {
        sdk = std::make_unique<HouseAdSdk>(s);
        // The handlers keep a reference to this vector. Take swaps its contents and not the vector
        // itself, so the reference stays good.
        auto& e = heard.events;
        sdk->OnSdkInitialized.Subscribe([&e](const std::string&) { e.push_back("init"); });
        sdk->OnInterstitialLoaded.Subscribe([&e](const std::string&) { e.push_back("i.loaded"); });
        sdk->OnInterstitialLoadFailed.Subscribe([&e](const std::string&, int) { e.push_back("i.loadFailed"); });
        sdk->OnInterstitialDisplayFailed.Subscribe([&e](const std::string&, int) { e.push_back("i.displayFailed"); });
        sdk->OnInterstitialHidden.Subscribe([&e](const std::string&) { e.push_back("i.hidden"); });
        sdk->OnRewardedAdLoaded.Subscribe([&e](const std::string&) { e.push_back("r.loaded"); });
        sdk->OnRewardedAdLoadFailed.Subscribe([&e](const std::string&, int) { e.push_back("r.loadFailed"); });
        sdk->OnRewardedAdDisplayFailed.Subscribe([&e](const std::string&, int) { e.push_back("r.displayFailed"); });
        sdk->OnRewardedAdDisplayed.Subscribe([&e](const std::string&) { e.push_back("r.displayed"); });
        sdk->OnRewardedAdHidden.Subscribe([&e](const std::string&) { e.push_back("r.hidden"); });
        sdk->OnRewardedAdReceivedReward.Subscribe(
            [&e](const std::string&, const std::string&, int) { e.push_back("r.reward"); });
        // 86 characters is the key length that the settings tests below expect.
        sdk->SetSdkKey(std::string(86, 'k'));
        sdk->InitializeSdk();
        // A step of no length brings out the init event without moving any load or show timer.
        sdk->Step(0);
    }
    void Step(double seconds, double step = 0.1) {
        // The small margin stops rounding from adding a slice. Ten additions of 0.1 come to just
        // under 1.0, so without it Step(1) would run eleven slices. Zero seconds runs none.
        for (double t = 0; t < seconds - 1e-9; t += step) sdk->Step(step);
    }
    // Returns what was recorded and leaves the list empty, so each check covers just the events
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(heard.events, {}); }

    std::unique_ptr<HouseAdSdk> sdk;
    Heard heard;
};

// Rates of 1 and 0 make the outcome certain. With a 2 second load, 1.9 seconds must bring nothing
// and 2.1 must bring the result.
TEST_F(AdsHouseSdk, LoadsTakeTheirTimeAndFillByTheRate) {
    struct Case {
        double fillRate;
        const char* expected;
    };
    for (const Case c : {Case{1.0, "i.loaded"}, Case{0.0, "i.loadFailed"}}) {
        SCOPED_TRACE(c.fillRate);
        HouseAdSettings s;
        s.loadSeconds = 2.0;
        s.fillRate = c.fillRate;
        Make(s);
        EXPECT_EQ(Take(), std::vector<std::string>{"init"});
        sdk->LoadInterstitial("unit");
        Step(1.9);
        EXPECT_TRUE(Take().empty());
        EXPECT_FALSE(sdk->IsInterstitialReady("unit"));
        Step(0.2);
        EXPECT_EQ(Take(), std::vector<std::string>{c.expected});
        EXPECT_EQ(sdk->IsInterstitialReady("unit"), c.fillRate == 1.0);
        // Readiness belongs to one unit, so a load for "unit" says nothing about another.
        EXPECT_FALSE(sdk->IsInterstitialReady("other"));
    }
}

TEST_F(AdsHouseSdk, LoadsWaitForInitialisationAndAnEmptyUnitNeverLoads) {
    HouseAdSettings s;
    s.loadSeconds = 0;
    // Built without Make, because these requests have to come before the key is set and the SDK
    // initialised.
    sdk = std::make_unique<HouseAdSdk>(s);
    int failed = 0, loaded = 0;
    sdk->OnRewardedAdLoadFailed.Subscribe([&](const std::string&, int) { ++failed; });
    sdk->OnRewardedAdLoaded.Subscribe([&](const std::string&) { ++loaded; });
    sdk->LoadRewardedAd("r");
    sdk->LoadRewardedAd("");
    Step(1);
    // A full second passes with a load time of zero, and still neither request is answered.
    EXPECT_EQ(loaded + failed, 0);
    sdk->SetSdkKey(std::string(86, 'k'));
    sdk->InitializeSdk();
    Step(0.2);
    // After initialisation both waiting requests are settled: the named unit loads and the empty
    // one fails.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(AdsHouseSdk, InterstitialClosesOnlyAfterItsWaitAndIsUsedUp) {
    HouseAdSettings s;
    s.loadSeconds = 0;
    s.interstitialCloseAfter = 5;
    Make(s);
    sdk->LoadInterstitial("i");
    Step(0.1);
    // Drops the init and load events, so the later check sees what the show and close produced.
    Take();
    sdk->ShowInterstitial("i");
    ASSERT_TRUE(sdk->CurrentAd());
    // Showing uses the advert up at once, not when it closes.
    EXPECT_FALSE(sdk->IsInterstitialReady("i"));
    Step(4.9);
    // At 4.9 of 5 seconds the close is refused and the advert stays; at 5.1 it goes through.
    EXPECT_FALSE(sdk->CloseAd());
    Step(0.2);
    EXPECT_TRUE(sdk->CloseAd());
    // The hidden event is looked for after another step, not straight after CloseAd.
    Step(0.1);
    EXPECT_EQ(Take(), std::vector<std::string>{"i.hidden"});
    EXPECT_FALSE(sdk->CurrentAd());
}

// With a 15 second video, 15.1 seconds earns the reward and 14.5 does not. Closing with no step at
// all must still give displayed and then hidden, and a reward comes between the two.
TEST_F(AdsHouseSdk, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        double watched;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{15.1, {"r.displayed", "r.reward", "r.hidden"}}, Case{14.5, {"r.displayed", "r.hidden"}},
                          Case{0.0, {"r.displayed", "r.hidden"}}}) {
        SCOPED_TRACE(c.watched);
        HouseAdSettings s;
        s.loadSeconds = 0;
        s.rewardedSeconds = 15;
        Make(s);
        sdk->LoadRewardedAd("r");
        Step(0.1);
        Take();
        sdk->ShowRewardedAd("r");
        Step(c.watched);
        EXPECT_TRUE(sdk->CloseAd());  // a video may always be closed
        Step(0.1);
        EXPECT_EQ(Take(), c.expected);
    }
}

// The first show fails because nothing is loaded, the second because the rate is 1. The failures
// are expected in the order of the calls, with the load between them.
TEST_F(AdsHouseSdk, DisplayFailsWhenNotReadyOrByTheRate) {
    HouseAdSettings s;
    s.loadSeconds = 0;
    s.displayFailRate = 1.0;
    Make(s);
    Take();
    sdk->ShowRewardedAd("r");  // nothing loaded
    sdk->LoadRewardedAd("r");
    Step(0.1);
    sdk->ShowRewardedAd("r");
    Step(0.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.displayFailed", "r.loaded", "r.displayFailed"}));
    EXPECT_FALSE(sdk->CurrentAd());
    EXPECT_FALSE(sdk->IsRewardedAdReady("r"));  // the failed show used the advert up
}

// Four threads make 50 requests each, 200 in all. Even threads ask for interstitials and odd ones
// for rewarded adverts, so both request paths are used at the same time.
TEST_F(AdsHouseSdk, LoadRequestsFromOtherThreadsAreTakenInTheNextStep) {
    HouseAdSettings s;
    s.loadSeconds = 0;
    Make(s);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([this, i] {
            // The thread number is captured by value, since the loop outside goes on changing its
            // own counter while the threads run.
            for (int k = 0; k < 50; ++k) i % 2 ? sdk->LoadRewardedAd("r") : sdk->LoadInterstitial("i");
        });
    // Steps taken while requests arrive make the two sides compete, which a step after the join
    // alone would not do.
    for (int k = 0; k < 20; ++k) sdk->Step(0.01);  // steps running alongside
    for (auto& t : threads) t.join();
    // Picks up requests that came in after the last step above. All threads have been joined, so
    // the count is exact from here on.
    sdk->Step(0.01);
    EXPECT_EQ(sdk->LoadRequests(), 200);
    EXPECT_TRUE(sdk->IsInterstitialReady("i"));
    EXPECT_TRUE(sdk->IsRewardedAdReady("r"));
}

// Checks the line format and that secrets passed to the calls do not reach the file. The markers
// in the key, receipt and signature are there to be searched for at the end.
TEST(AdsAnalyticsFile, EveryCallIsOneJsonLineAndKeysStayOut) {
    storage_test::ScratchDir dir;
    const std::string path = dir.File("events.jsonl");
    {
        // The inner block ends the file's life before it is read back. The two SDKs are made after
        // it and so are destroyed first, while the file they were given still exists.
        engine::EventFile file;
        ASSERT_TRUE(file.Open(path));
        engine::LocalAppEventsSdk appEvents(file);
        engine::LocalAttributionSdk attribution(file);
        appEvents.LogAppEvent("TutorStep", 3.f);
        appEvents.LogAppEvent("OpenWindow_gym");
        const std::string key = "SECRETKEY0123456789ABCDEFGHIJKLM";
        // The same key must give the same instance, and the line count below shows that asking for
        // it writes nothing.
        EXPECT_EQ(&attribution.GetInstance(key), &attribution.GetInstance(key));
        attribution.GetInstance(key).Connect();
        attribution.GetInstance(key).TrackTransaction("pack", "EUR", 2, 0.99, "", "RECEIPT-DATA", "SIGNATURE-DATA");
    }
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    std::string text, all;
    while (std::getline(in, text)) {
        all += text;
        lines.push_back(nlohmann::json::parse(text));
    }
    // Two app events, one connect and one transaction.
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& l : lines)
        for (const char* field : {"time", "kind", "name", "value"}) EXPECT_TRUE(l.contains(field)) << l;
    EXPECT_EQ(lines[0]["kind"], "app_event");
    EXPECT_EQ(lines[0]["name"], "TutorStep");
    EXPECT_EQ(lines[0]["value"], 3.0);
    // An event logged without a value still has the field, set to null, so all lines have the same
    // keys.
    EXPECT_TRUE(lines[1]["value"].is_null());
    EXPECT_EQ(lines[2]["kind"], "attribution_connect");
    EXPECT_EQ(lines[3]["name"], "pack");
    // Searches the whole text and not single fields, so a secret is found wherever it might turn
    // up.
    for (const char* secret : {"SECRETKEY", "RECEIPT-DATA", "SIGNATURE-DATA"}) EXPECT_THAT(all, Not(HasSubstr(secret)));
}

// A failed Open is reported by its result, and a later Write is still accepted and kept.
TEST(AdsAnalyticsFile, AFileThatCannotOpenKeepsTheLinesInMemory) {
    engine::EventFile file;
    EXPECT_FALSE(file.Open("/nonexistent-dir/x/events.jsonl"));
    file.Write("app_event", "x", std::nullopt);
    EXPECT_EQ(file.Lines().size(), 1u);
}

// Writes settings files to a scratch directory and passes the environment in as a lookup function,
// so Load does not depend on variables set on the machine running the tests.
class AdsServiceSettings : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a Load reads it.
        std::ofstream(dir.File(name)) << text;
    }
    engine::ServiceSettings Load(std::map<std::string, std::string> env = {}) {
        return engine::LoadServiceSettings(dir.Path(), [env](const std::string& n) -> std::optional<std::string> {
            auto it = env.find(n);
            // An absent name gives no value, which is different from a variable that is set but
            // empty.
            if (it == env.end()) return std::nullopt;
            return it->second;
        });
    }
    // Gives the error text, or an empty string if the settings load, which then fails the caller's
    // search for the expected words.
    std::string Error(std::map<std::string, std::string> env = {}) {
        try {
            Load(std::move(env));
        } catch (const engine::SettingsError& e) {
            return e.what();
        }
        return "";
    }
    storage_test::ScratchDir dir;
};

TEST_F(AdsServiceSettings, ShippedPlaceholdersHaveTheAccountShapes) {
    // The null lookup means no overrides, so the values checked are those in the shipped files.
    const auto s = engine::LoadServiceSettings(TS_DATA_DIR "/Settings", nullptr);
    EXPECT_TRUE(engine::IsAdSdkKeyShape(s.adSdkKey));
    EXPECT_TRUE(engine::IsAdUnitIdShape(s.interstitialUnitId));
    EXPECT_TRUE(engine::IsAdUnitIdShape(s.rewardedUnitId));
    EXPECT_NE(s.interstitialUnitId, s.rewardedUnitId);
    EXPECT_TRUE(engine::IsAttributionKeyShape(s.attributionKey));
}

// The unit id is in both places and the environment wins; the fill rate is just in the file and
// stays. The attribution key comes from the environment with no file for it at all.
TEST_F(AdsServiceSettings, EnvironmentOverridesTheFiles) {
    Write("Ads.json", R"({"InterstitialUnitId": "00000000000000aa", "HouseAds": {"FillRate": 0.5}})");
    const auto s = Load({{"TS_AD_INTERSTITIAL_UNIT_ID", "0123456789abcdef"}, {"TS_ATTRIBUTION_KEY", std::string(32, 'K')}});
    EXPECT_EQ(s.interstitialUnitId, "0123456789abcdef");
    EXPECT_EQ(s.attributionKey, std::string(32, 'K'));
    EXPECT_EQ(s.houseAds.fillRate, 0.5);
    EXPECT_EQ(s.rewardedUnitId, "");  // not supplied
}

// The error has to say where to look without repeating what was found, as the value may be a real
// key that was mistyped.
TEST_F(AdsServiceSettings, BadValuesNameTheFileAndKeyButNeverTheValue) {
    struct Case {
        const char* ads;
        std::map<std::string, std::string> env;
        const char* expected;
    };
    const std::string badKey = "not-a-key-SECRET";
    // Each row holds one fault. The environment row uses a valid empty object, so the message must
    // name the variable and not the file. The row with a missing closing brace checks that a
    // syntax error does not quote the text around it.
    const Case cases[] = {
        {R"({"SdkKey": "not-a-key-SECRET"})", {}, "Settings/Ads.json: SdkKey: expected 86"},
        {R"({"RewardedUnitId": "0123456789ABCDEF"})", {}, "Settings/Ads.json: RewardedUnitId: expected 16 lower-case"},
        {"{}", {{"TS_AD_SDK_KEY", badKey}}, "environment variable TS_AD_SDK_KEY: expected 86"},
        {R"({"HouseAds": {"FillRate": 2}})", {}, "Settings/Ads.json: HouseAds: FillRate: expected a number from 0 to 1"},
        {R"({"SdkKee": "x"})", {}, "Settings/Ads.json: unknown key \"SdkKee\""},
        {R"({"SdkKey": "not-a-key-SECRET")", {}, "Settings/Ads.json: not valid JSON"},
        {"[1]", {}, "Settings/Ads.json: expected a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        // Overwrites the previous row's file, so faults do not carry over.
        Write("Ads.json", c.ads);
        const std::string error = Error(c.env);
        EXPECT_THAT(error, HasSubstr(c.expected));
        // The bad keys contain this marker, so a message that repeated one would be caught here.
        EXPECT_THAT(error, Not(HasSubstr("SECRET")));
    }
}

// An empty directory is not an error: the keys stay empty and the caller gets two notes about it.
TEST_F(AdsServiceSettings, MissingFilesLeaveTheKeysEmptyWithANote) {
    std::vector<std::string> notes;
    const auto s = engine::LoadServiceSettings(dir.Path(), nullptr, &notes);
    EXPECT_EQ(s.adSdkKey, "");
    EXPECT_EQ(notes.size(), 2u);
}

} // namespace

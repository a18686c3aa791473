// Adverts, boosters and analytics on the shipped scene, played headless: interstitials after a room
// purchase and every 180 s once the tutorial is over (none offline), a booster's offer paid by a video
// watched to the end, and the analytics file's events, which never hold a key.
#include <unistd.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/storage/PreferenceStore.h"
#include "RunFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class AdsRun : public test::RunFolder {
protected:
    void TutorialDone() const {
        auto prefs = engine::PreferenceStore::Open(Path("start.db"), nullptr);
        prefs.SetInt("TutorComplete", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    // A run of `frames` from the starting save, playing script.txt; gives the dump.
    json Run(long frames, const std::string& args = "", const std::string& env = "") const {
        if (fs::exists(dir / "start.db")) fs::copy_file(dir / "start.db", dir / "run.db", fs::copy_options::overwrite_existing);
        fs::remove(dir / "dump.json");
        const std::string cmd = env + " " + TS_GAME_BINARY + " --headless --save " + Path("run.db") + " --log " +
                                Path("game.log") + " --dump-state " + Path("dump.json") + " --events " +
                                Path("events.jsonl") + " --input " + Path("script.txt") + " --frames " +
                                std::to_string(frames) + " " + args + " 2>" + Path("err.txt");
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << Read("err.txt");
        std::ifstream in(dir / "dump.json");
        return in ? json::parse(in) : json::object();
    }
    std::vector<json> Events() const {
        std::vector<json> lines;
        std::ifstream in(dir / "events.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    static std::string Label(const json& dump, const std::string& path) {
        for (const auto& l : dump.at("labels"))
            if (l.at("path") == path) return l.at("text");
        ADD_FAILURE() << "no label " << path;
        return {};
    }
    static bool Shown(const json& dump, const std::string& path) {
        for (const auto& w : dump.at("windows"))
            if (w.at("path") == path) return w.at("shown");
        ADD_FAILURE() << "no window " << path;
        return false;
    }

};

// The casting room is bought at 5.5 s, with the adverts loaded; the interstitial that follows is closed
// at 11.7 s, and the next comes with the 180 s mark.
const char* kPurchase = "5 key 2\n"
                        "300 tap @Studio/Rooms/Casting\n"
                        "330 tap @Canvas/BuyRoomWindow/Buy\n"
                        "700 tap @Canvas/AdPanel/Panel/Close\n";

TEST_F(AdsRun, InterstitialsFollowARoomPurchaseAndEvery180SecondsButNeverOffline) {
    TutorialDone();
    Write("script.txt", kPurchase);
    json dump = Run(340);
    EXPECT_EQ(dump["ads"]["showing"], "Interstitial");
    EXPECT_EQ(dump["ads"]["stored_callbacks"]["completed"], true);
    dump = Run(10750);
    EXPECT_TRUE(dump["ads"]["showing"].is_null());
    EXPECT_EQ(dump["ads"]["pacing_seconds"], 179);
    dump = Run(10850);
    EXPECT_EQ(dump["ads"]["showing"], "Interstitial");

    dump = Run(10850, "--offline");
    EXPECT_TRUE(dump["ads"]["showing"].is_null());
    EXPECT_EQ(dump["ads"]["network"], false);
    EXPECT_TRUE(dump["ads"]["ready"].empty());
    for (const auto& room : dump["rooms"]) {
        if (room["type"] == "casting") {
            EXPECT_EQ(room["purchased"], true);
        }
    }
    EXPECT_TRUE(Has(Read("game.log"), "Ads: connecting the mediation events"));
}

TEST_F(AdsRun, ABoosterOfferIsPaidOnlyByAVideoWatchedToTheEnd) {
    TutorialDone();
    // The first booster slides in at 100 s; its offer opens at 101.7 s and the video starts at 102.3 s.
    // The 15 s video is closed early at 104.3 s, or after its end at 118.3 s.
    auto play = [&](int closeAt) {
        Write("script.txt", "6100 tap @Canvas/Boosters/X1\n6140 tap @Canvas/BoosterWindow/Watch\n" +
                                std::to_string(closeAt) + " tap @Canvas/AdPanel/Panel/Close\n");
        const json dump = Run(7200);
        EXPECT_EQ(Label(dump, "Canvas/BoosterWindow/Value"), "400");  // beside the coin
        EXPECT_TRUE(dump["ads"]["showing"].is_null());
        return dump;
    };
    const json early = play(6400);
    EXPECT_TRUE(Shown(early, "Canvas/BoosterWindow"));  // the offer stays open
    const json watched = play(7100);
    EXPECT_FALSE(Shown(watched, "Canvas/BoosterWindow"));
    // The studio earns the same in both runs; only the video's reward differs.
    EXPECT_EQ(watched["wallet"]["money"].get<double>() - early["wallet"]["money"].get<double>(), 400.0);
}

TEST_F(AdsRun, ABoosterVideoWatchedAcrossThePacingMarkPaysAndTheInterstitialFollowsIt) {
    TutorialDone();
    // The offer opens at 101.7 s; the 15 s video starts at 170 s, so the 180 s mark falls inside it.
    auto play = [&](int closeAt) {
        Write("script.txt", "6100 tap @Canvas/Boosters/X1\n10200 tap @Canvas/BoosterWindow/Watch\n" +
                                std::to_string(closeAt) + " tap @Canvas/AdPanel/Panel/Close\n");
        return Run(11500);
    };
    const json early = play(10300);
    const json watched = play(11200);
    EXPECT_TRUE(Shown(early, "Canvas/BoosterWindow"));
    EXPECT_FALSE(Shown(watched, "Canvas/BoosterWindow"));
    EXPECT_EQ(watched["wallet"]["money"].get<double>() - early["wallet"]["money"].get<double>(), 400.0);
    // The paced interstitial waited for the video instead of being lost.
    EXPECT_EQ(watched["ads"]["showing"], "Interstitial");
}

TEST_F(AdsRun, TheScriptsOfflineAndOnlineEventsTakeTheNetworkAwayAndBack) {
    Write("script.txt", "1 offline\n");
    json dump = Run(600);
    EXPECT_EQ(dump["ads"]["network"], false);
    EXPECT_EQ(dump["ads"]["wired"], false);
    Write("script.txt", "1 offline\n300 online\n");
    dump = Run(900);
    EXPECT_EQ(dump["ads"]["network"], true);
    EXPECT_EQ(dump["ads"]["ready"], json::array({"Interstitial", "RewardedVideo"}));
}

TEST_F(AdsRun, TheAnalyticsFileHoldsTheGamesEventsAndNoKey) {
    const std::string sdkKey = "SECRETSDKKEY" + std::string(74, 'q');
    const std::string attributionKey = "SECRETATTRIBUTION" + std::string(15, 'Q');
    const std::string env = "TS_AD_SDK_KEY=" + sdkKey + " TS_ATTRIBUTION_KEY=" + attributionKey;
    // A first start: the tutorial's first step.
    Write("script.txt", "");
    Run(30, "", env);
    // On a finished tutorial: the casting room's window, its podium upgraded twice, the spotlight bought.
    fs::remove(dir / "run.db");
    TutorialDone();
    Write("script.txt",
          "5 key 2\n30 tap @Studio/Rooms/Casting\n60 tap @Canvas/BuyRoomWindow/Buy\n100 tap @Studio/Rooms/Casting\n"
          "140 tap @Canvas/RoomWindow/Equipment/Buy\n170 tap @Canvas/RoomWindow/Equipment/Buy\n"
          "200 tap 366 656\n240 tap @Canvas/RoomWindow/Equipment/Buy\n");
    Run(300, "", env);

    std::vector<std::string> names;
    for (const json& e : Events()) {
        for (const char* field : {"time", "kind", "name", "value"}) EXPECT_TRUE(e.contains(field)) << e;
        if (e["kind"] == "app_event") names.push_back(e["name"]);
        if (e["name"] == "TutorStep") {
            EXPECT_EQ(e["value"], 1.0);
        }
    }
    for (const char* wanted : {"TutorStep", "OpenWindow_casting", "UpgradeEquipment_podium", "BuyEquipment_spotlight"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    for (const std::string file : {"events.jsonl", "game.log", "dump.json", "err.txt"})
        EXPECT_FALSE(Has(Read(file), "SECRET")) << file;
}

TEST_F(AdsRun, AKeyOfTheWrongShapeStopsTheStartNamingItsVariable) {
    Write("script.txt", "");
    const std::string cmd = "TS_AD_REWARDED_UNIT_ID=SECRET-not-hex " + std::string(TS_GAME_BINARY) +
                            " --headless --frames 5 --save " + Path("run.db") + " --log " + Path("game.log") + " 2>" +
                            Path("err.txt");
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_TRUE(Has(Read("err.txt"), "TS_AD_REWARDED_UNIT_ID: expected 16 lower-case hexadecimal digits"))
        << Read("err.txt");
    EXPECT_FALSE(Has(Read("err.txt"), "SECRET"));
}

} // namespace

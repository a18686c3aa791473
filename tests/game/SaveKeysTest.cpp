// The keys a full studio saves, sorted. A key renamed or dropped here orphans the progress players have
// saved under the old name: change this list only with a way to read the old key, and keep the table in
// ARCHITECTURE.md beside it.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "support/GameFixture.h"

namespace {

std::string StudioJson() {
    std::ifstream in(std::string(TS_DATA_DIR) + "/Scenes/Studio.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SaveKeys : public test::GameFixture {};

TEST_F(SaveKeys, AFullStudioSavesExactlyTheseKeys) {
    // A first run writes every room's and piece's keys; a second, with everything bought and the
    // tutorial done, plays a while and saves on quit.
    SaveEverythingBought(StudioJson());
    Restart(StudioJson());
    Seconds(30);
    host->Quit();
    const std::vector<std::string> expected = {
        "AwayAudiencePerSecond", "AwayMoneyPerSecond", "AwayPendingAudience", "AwayPendingMoney",
        "AwayPendingSeconds", "BuyAmount", "ConcertsHeld", "CountHumanPassedCasting", "CurrenAudienceRevenueFromEquipment_bedroom",
        "CurrenAudienceRevenueFromEquipment_casting", "CurrenAudienceRevenueFromEquipment_danceRoom",
        "CurrenAudienceRevenueFromEquipment_gym", "CurrenAudienceRevenueFromEquipment_interview",
        "CurrenAudienceRevenueFromEquipment_kithcen", "CurrentCountAudience", "CurrentCountMoney", "CurrentLanguage",
        "CurrentLevel_110_podium", "CurrentLevel_111_spotlight", "CurrentLevel_112_producer",
        "CurrentLevel_210_interview_table", "CurrentLevel_211_interview_table", "CurrentLevel_212_microphone",
        "CurrentLevel_310_bed", "CurrentLevel_311_bed", "CurrentLevel_312_bed", "CurrentLevel_313_wardrobe",
        "CurrentLevel_410_treadmill", "CurrentLevel_411_barbell", "CurrentLevel_412_bench",
        "CurrentLevel_413_treadmill", "CurrentLevel_414_barbell", "CurrentLevel_510_stove", "CurrentLevel_511_fridge",
        "CurrentLevel_512_kitchen_table", "CurrentLevel_513_kitchen_table", "CurrentLevel_610_dance_carpet",
        "CurrentLevel_611_dance_carpet", "CurrentLevel_612_dance_carpet", "CurrentLevel_613_mirror",
        "CurrentMoneyRevenueFromEquipment_bedroom", "CurrentMoneyRevenueFromEquipment_casting",
        "CurrentMoneyRevenueFromEquipment_danceRoom", "CurrentMoneyRevenueFromEquipment_gym",
        "CurrentMoneyRevenueFromEquipment_interview", "CurrentMoneyRevenueFromEquipment_kithcen", "Fame",
        "LastSaveUnixTime", "Level_bedroom", "Level_casting", "Level_danceRoom", "Level_gym", "Level_interview",
        "Level_kithcen",
        "Purchased_110_podium", "Purchased_111_spotlight", "Purchased_112_producer", "Purchased_210_interview_table",
        "Purchased_211_interview_table", "Purchased_212_microphone", "Purchased_310_bed", "Purchased_311_bed",
        "Purchased_312_bed", "Purchased_313_wardrobe", "Purchased_410_treadmill", "Purchased_411_barbell",
        "Purchased_412_bench", "Purchased_413_treadmill", "Purchased_414_barbell", "Purchased_510_stove",
        "Purchased_511_fridge", "Purchased_512_kitchen_table", "Purchased_513_kitchen_table",
        "Purchased_610_dance_carpet", "Purchased_611_dance_carpet", "Purchased_612_dance_carpet",
        "Purchased_613_mirror", "Purchased_bedroom", "Purchased_casting", "Purchased_danceRoom", "Purchased_gym",
        "Purchased_interview", "Purchased_kithcen", "TutorComplete",
    };
    EXPECT_THAT(prefs.Keys(), ::testing::ElementsAreArray(expected));
}

} // namespace

// The room and equipment tables: the key rules, the load order and log, and broken tables.
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "engine/json/RecordReader.h"
#include "game/config/RoomsController.h"
#include "support/GameFixture.h"

namespace {

using game::RoomConfig;
using game::RoomEquipmentConfig;
using game::RoomsController;
using game::TypeRoom;
namespace fs = std::filesystem;

const std::string kTablesScene = R"({"objects": [{"id": 1, "name": "Tables", "components": [{"type": "RoomsController"}]}]})";

TEST(RoomTables, RoomTextMapsExactlyAndOtherTextsLeaveTheRoom) {
    const std::vector<std::pair<std::string, TypeRoom>> cases{
        {"casting", TypeRoom::casting},   {"interview", TypeRoom::interview}, {"bedroom", TypeRoom::bedroom},
        {"gym", TypeRoom::gym},           {"cafeteria", TypeRoom::kithcen},   {"dancehall", TypeRoom::danceRoom},
        {"kithcen", TypeRoom::casting},   {"danceRoom", TypeRoom::casting},   {"Gym", TypeRoom::casting},
    };
    for (const auto& [text, expected] : cases) {
        const auto rows = engine::ReadRecords<RoomEquipmentConfig>("t", R"([{"room": ")" + text + R"("}])");
        EXPECT_EQ(rows[0].CurrentTypeRoom, expected) << text;
    }
}

TEST(RoomTables, AliasesFillTheirFieldsAndTheLaterKeyWins) {
    const auto rows = engine::ReadRecords<RoomConfig>("Rooms/Casting", R"([
        {"Casting_income_money": 5},
        {"Casting_income_money": 5, "Interview_income_money": 7, "cost": 10, "PRICE": 11, "podium_TIMER": 2.5},
        {"Interview_income_audience": 1, "casting_income_audience": 2}])");
    EXPECT_EQ(rows[0].IncomeMoney, 5);
    EXPECT_EQ(rows[0].IncomeAudience, 0);
    EXPECT_EQ(rows[1].IncomeMoney, 7);
    EXPECT_EQ(rows[1].Price, 11);
    EXPECT_FLOAT_EQ(rows[1].PlaceTimer, 2.5f);
    EXPECT_EQ(rows[2].IncomeAudience, 2);
}

TEST(RoomTables, EquipmentRowKeepsMissingArraysApartFromEmptyOnes) {
    const auto rows = engine::ReadRecords<RoomEquipmentConfig>("Rooms/Room_Equipment", R"([
        {"id": "treadmill", "is_off": true, "price": [], "speed_upd": [5, 4], "talent_upgrade": ["a"],
         "prefab": "Treadmill", "count": 2, "room_level_lock": 1, "ScalesForSort": 3}])");
    const auto& r = rows[0];
    EXPECT_TRUE(r.IncludedGame);  // not inverted
    EXPECT_EQ(r.NameWorkPlace, "treadmill");
    EXPECT_EQ(r.NameTemplateWorkPlace, "Treadmill");
    EXPECT_EQ(r.CountObject, 2);
    EXPECT_EQ(r.NeedLevel, 1);
    EXPECT_EQ(r.ScalesForSort, 3);
    ASSERT_TRUE(r.AllPrice.has_value());
    EXPECT_TRUE(r.AllPrice->empty());
    EXPECT_FALSE(r.IncomeMoney.has_value());
    EXPECT_EQ(*r.WorkPlaceCooldown, (std::vector<float>{5, 4}));
}

class TablesLoad : public test::GameFixture {};

TEST_F(TablesLoad, LoadsTheSevenTablesInOrderLoggingOneLineEach) {
    LoadScene(kTablesScene);
    auto* rc = RoomsController::Instance.get();
    ASSERT_NE(rc, nullptr);
    EXPECT_FALSE(host->HasFatalError());
    const std::vector<std::pair<std::string, std::size_t>> order{
        {"Interview", rc->InterviewRoom.size()}, {"Casting", rc->CastingRoom.size()},
        {"DanceRoom", rc->DanceRoom.size()},     {"Kithcen", rc->Kithcen.size()},
        {"Bedroom", rc->Bedroom.size()},         {"Gym", rc->Gym.size()},
        {"Room_Equipment", rc->AllRoomEquipmentConfig.size()}};
    // The row count, never the table's text: that is in the data folder.
    ASSERT_EQ(log->lines.size(), 7u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_GT(order[i].second, 0u) << order[i].first;
        EXPECT_EQ(log->lines[i], "Table Rooms/" + order[i].first + ": " + std::to_string(order[i].second) + " rows");
    }
}

// A copy of the shipped tables with one of them replaced.
class BrokenTable : public ::testing::TestWithParam<std::tuple<const char*, const char*, std::vector<std::string>>> {
protected:
    void SetUp() override {
        root = fs::path(::testing::TempDir()) / ("tables-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Rooms");
        for (const auto& f : fs::directory_iterator(fs::path(TS_DATA_DIR) / "Resources" / "Rooms"))
            fs::copy_file(f.path(), root / "Rooms" / f.path().filename());
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

struct TablesIn : test::GameFixture {
    explicit TablesIn(const fs::path& root) : GameFixture(engine::PreferenceStore::InMemory(), root.string()) {}
    void TestBody() override {}
    using GameFixture::LoadScene;
    using HostFixture::host;
};

TEST_P(BrokenTable, StopsTheStartWithOneMessageNamingTheResourceRowAndKey) {
    const auto& [table, content, mentions] = GetParam();
    const fs::path file = root / "Rooms" / (std::string(table) + ".json");
    if (content)
        std::ofstream(file) << content;
    else
        fs::remove(file);
    TablesIn run(root);
    run.LoadScene(kTablesScene);
    ASSERT_TRUE(run.host->HasFatalError()) << table;
    const std::string msg = run.host->FatalError();
    EXPECT_THAT(msg, ::testing::HasSubstr(std::string("Rooms/") + table));
    for (const auto& m : mentions) EXPECT_THAT(msg, ::testing::HasSubstr(m));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTable,
    ::testing::Values(std::make_tuple("Gym", nullptr, std::vector<std::string>{"not found"}),
                      std::make_tuple("Casting", "[{\"cost\": 1", std::vector<std::string>{}),
                      std::make_tuple("Bedroom", "{\"cost\": 1}", std::vector<std::string>{"array"}),
                      std::make_tuple("Kithcen", "[{\"cost\": 1}, 5]", std::vector<std::string>{"row 1"}),
                      std::make_tuple("Interview", "[{\"cost\": \"cheap\"}]", std::vector<std::string>{"row 0", "cost"}),
                      std::make_tuple("DanceRoom", "[]", std::vector<std::string>{"no rows"}),
                      std::make_tuple("Room_Equipment", "[{\"id\": \"a\"}, {\"price\": [1, \"x\"]}]",
                                      std::vector<std::string>{"row 1", "price"})));

} // namespace

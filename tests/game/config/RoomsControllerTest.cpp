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

// The texts differ from the enumerators: "cafeteria" gives kithcen and "dancehall" gives
// danceRoom, while the enumerators' own spellings match nothing. Case counts too, so "Gym" is no
// match. An unmatched text raises no error here and leaves the field at its default, casting.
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

// Several keys feed one field and their case is ignored. The order within the row decides, not a
// rank among the keys: in row 1 the Interview key comes last and gives 7, in row 2 the casting key
// comes last and gives 2.
TEST(RoomTables, AliasesFillTheirFieldsAndTheLaterKeyWins) {
    const auto rows = engine::ReadRecords<RoomConfig>("Rooms/Casting", R"([
        {"Casting_income_money": 5},
        {"Casting_income_money": 5, "Interview_income_money": 7, "cost": 10, "PRICE": 11, "podium_TIMER": 2.5},
        {"Interview_income_audience": 1, "casting_income_audience": 2}])");
    EXPECT_EQ(rows[0].IncomeMoney, 5);
    // A key that is absent leaves the number at 0 when the row is read; only the row rules tell
    // that apart from a 0 that was written.
    EXPECT_EQ(rows[0].IncomeAudience, 0);
    EXPECT_EQ(rows[1].IncomeMoney, 7);
    EXPECT_EQ(rows[1].Price, 11);
    EXPECT_FLOAT_EQ(rows[1].PlaceTimer, 2.5f);
    EXPECT_EQ(rows[2].IncomeAudience, 2);
}

// What each row's own rules say: the faults that stop the start, and the warnings only the checker lists.
TEST(RoomTables, RowRulesNameTheKeyOfEveryValueTheGameWouldPlayWrongly) {
    struct Case {
        std::string row;
        // Parts of messages, in any order. Faults and warnings are pooled before the comparison,
        // so a case does not say which of the two a finding is.
        std::vector<std::string> findings;
    };
    const std::string good = R"("id": "a", "room": "gym", "prefab": "A", "count": 1, "price": [5, 6], "income_money": [1, 1],
                                "income_audience": [1, 1], "speed_upd": [2, 2])";
    // The good row has two levels in every array, as many as its price. In the second row the
    // price has one level and the income two, which is the mismatch reported. The third shows
    // which keys are required: prefab and count are absent there too, yet give no finding.
    const Case cases[] = {
        {"{" + good + "}", {}},
        {R"({"id": "a", "room": "kithcen", "prefab": "", "count": 0, "room_level_lock": -1, "price": [-5],
             "income_money": [1, 2], "income_audience": [], "speed_upd": [0], "room_speed_upd": [-1]})",
         {R"(key "room": "kithcen" is no room)", R"(key "prefab": empty)", R"(key "count": 0, expected 1 to 100)",
          R"(key "room_level_lock": -1, expected 0 or more)", R"(key "price": level 0 is -5, expected zero or more)",
          R"(key "income_audience": empty)", R"(key "speed_upd": level 0 is 0, expected above zero)",
          R"(key "room_speed_upd": -1, expected above zero)", R"(key "income_money": 2 levels where "price" has 1)"}},
        {R"({"room": "gym"})",
         {R"(key "id": missing)", R"(key "price": missing)", R"(key "income_money": missing)",
          R"(key "income_audience": missing)", R"(key "speed_upd": missing)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const auto row = engine::Json::parse(c.row);
        const auto record = engine::ReadRecord<RoomEquipmentConfig>("Rooms/Room_Equipment", 0, row);
        std::vector<std::string> faults, warnings;
        // The parsed row goes in beside the record because the record alone cannot show whether a
        // key was missing or how it was spelt.
        engine::CheckRecordRules(record, "Rooms/Room_Equipment", 0, row, faults, &warnings);
        faults.insert(faults.end(), warnings.begin(), warnings.end());
        // The count catches surplus findings, which the search for each expected text would let
        // through.
        EXPECT_EQ(faults.size(), c.findings.size()) << ::testing::PrintToString(faults);
        for (const std::string& f : c.findings)
            EXPECT_THAT(faults, ::testing::Contains(::testing::HasSubstr(f)));
    }
    // Room rows: a price and both incomes, and a podium timer above zero where there is one.
    const auto casting = engine::Json::parse(R"({"Level": 0, "Podium_timer": 0, "Casting_income_money": -1})");
    std::vector<std::string> faults;
    // No list for warnings is passed this time, so what is collected are the faults alone. A wrong
    // value is reported under the key as the row spells it, while a missing one goes by a fixed
    // name, such as "cost" or "IncomeAudience".
    engine::CheckRecordRules(engine::ReadRecord<RoomConfig>("Rooms/Casting", 0, casting), "Rooms/Casting", 0, casting, faults);
    EXPECT_THAT(faults, ::testing::ElementsAre(::testing::HasSubstr(R"(row 0, key "cost": missing)"),
                                               ::testing::HasSubstr(R"(key "Casting_income_money": -1, expected zero or more)"),
                                               ::testing::HasSubstr(R"(key "IncomeAudience": missing)"),
                                               ::testing::HasSubstr(R"(key "Podium_timer": 0 s, expected above zero)")));
}

// The array fields are optionals: `"price": []` gives a value that is empty, and the absent
// income_money gives no value at all. Code that reads them must check for a value before it uses
// the array.
TEST(RoomTables, EquipmentRowKeepsMissingArraysApartFromEmptyOnes) {
    const auto rows = engine::ReadRecords<RoomEquipmentConfig>("Rooms/Room_Equipment", R"([
        {"id": "treadmill", "is_off": true, "price": [], "speed_upd": [5, 4], "talent_upgrade": ["a"],
         "prefab": "Treadmill", "count": 2, "room_level_lock": 1, "ScalesForSort": 3}])");
    const auto& r = rows[0];
    // The key is `is_off`, but its true is stored as it stands, so true in the table means true in
    // IncludedGame.
    EXPECT_TRUE(r.IncludedGame);  // not inverted
    EXPECT_EQ(r.NameWorkPlace, "treadmill");
    EXPECT_EQ(r.NameTemplateWorkPlace, "Treadmill");
    EXPECT_EQ(r.CountObject, 2);
    EXPECT_EQ(r.NeedLevel, 1);
    EXPECT_EQ(r.ScalesForSort, 3);
    ASSERT_TRUE(r.AllPrice.has_value());
    EXPECT_TRUE(r.AllPrice->empty());
    EXPECT_FALSE(r.IncomeMoney.has_value());
    // The values of speed_upd end up in WorkPlaceCooldown, with whole numbers read as floats.
    EXPECT_EQ(*r.WorkPlaceCooldown, (std::vector<float>{5, 4}));
}

class TablesLoad : public test::GameFixture {};

// Loading the scene is enough to load the tables. The row counts are taken from the controller
// itself, so the log is held against what was really loaded, and the test does not change when a
// shipped table gains rows.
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
        // A table without rows would still match its own log line, so this is checked separately.
        EXPECT_GT(order[i].second, 0u) << order[i].first;
        EXPECT_EQ(log->lines[i], "Table Rooms/" + order[i].first + ": " + std::to_string(order[i].second) + " rows");
    }
}

// A copy of the shipped tables with one of them replaced.
class BrokenTable : public ::testing::TestWithParam<std::tuple<const char*, const char*, std::vector<std::string>>> {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs apart. The name of a parameterised
        // test ends in a slash and its index, so the path gains one more folder, which
        // create_directories makes along with the rest.
        root = fs::path(::testing::TempDir()) / ("tables-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left, since copy_file fails when its target already
        // exists.
        fs::remove_all(root);
        fs::create_directories(root / "Rooms");
        for (const auto& f : fs::directory_iterator(fs::path(TS_DATA_DIR) / "Resources" / "Rooms"))
            fs::copy_file(f.path(), root / "Rooms" / f.path().filename());
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

// A fixture used as a plain object, so that a test can build it once the broken folder is ready
// and pass that folder in. TestBody is pure virtual in GoogleTest and needs some body; the using
// lines open up the members the test calls from outside.
struct TablesIn : test::GameFixture {
    explicit TablesIn(const fs::path& root) : GameFixture(engine::PreferenceStore::InMemory(), root.string()) {}
    void TestBody() override {}
    using GameFixture::LoadScene;
    using HostFixture::host;
};

// Only one table is spoilt per case and the rest stay as shipped, so the message can only be about
// that one.
TEST_P(BrokenTable, StopsTheStartWithOneMessageNamingTheResourceRowAndKey) {
    const auto& [table, content, mentions] = GetParam();
    const fs::path file = root / "Rooms" / (std::string(table) + ".json");
    // A null content means the table is missing altogether. Otherwise the file is overwritten, and
    // the temporary stream closes at the end of its statement, before the scene reads it.
    if (content)
        std::ofstream(file) << content;
    else
        fs::remove(file);
    TablesIn run(root);
    run.LoadScene(kTablesScene);
    // An ASSERT, because the message below means something only if the start was really stopped.
    ASSERT_TRUE(run.host->HasFatalError()) << table;
    const std::string msg = run.host->FatalError();
    EXPECT_THAT(msg, ::testing::HasSubstr(std::string("Rooms/") + table));
    for (const auto& m : mentions) EXPECT_THAT(msg, ::testing::HasSubstr(m));
}

// Rows are counted from zero, so the 5 after the first object is "row 1". The cut-off Casting text
// lists no words of its own, so for it only the resource name is checked. An empty array is an
// error too, reported as "no rows".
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

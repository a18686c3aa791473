// The data checker on copies of the shipped data: one run names every fault, each by file, object and field.
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

::testing::AssertionResult Says(const std::string& _output, const std::string& _text) {
    // The whole output goes into the failure message, so a missed text shows what the checker
    // wrote instead. Callers use it with EXPECT_TRUE for a fault that must be named and
    // EXPECT_FALSE for one that must not.
    if (_output.find(_text) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << _text << "\" in:\n" << _output;
}

// Gives each test its own writable copy of the shipped data. A test edits that copy with Load and
// Save, runs the real binary on it through Check, and then searches `err`.
class DataCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process share the path, so whatever is left there is removed before the new copy is
        // made.
        dir = fs::path(::testing::TempDir()) / ("check-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(TS_DATA_DIR, dir / "data", fs::copy_options::recursive);
    }
    // Runs after a failed ASSERT too, so an aborted test still removes its copy.
    void TearDown() override { fs::remove_all(dir); }

    Json Load(const std::string& _file) const { return Json::parse(std::ifstream(dir / "data" / _file)); }
    // The temporary stream closes at the end of the statement, so the file is completely written
    // before a following Check() starts the binary.
    void Save(const std::string& _file, const Json& _json) const { std::ofstream(dir / "data" / _file) << _json.dump(2); }

    // Runs the checker on the copy; its exit code, with what it wrote to stderr in `err`.
    int Check() {
        const std::string cmd = std::string(TS_GAME_BINARY) + " --check-data --data " + (dir / "data").string() +
                                " >/dev/null 2>" + (dir / "err.txt").string();
        // std::system gives a wait status, not an exit code; it has to go through the W macros
        // below.
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir / "err.txt");
        std::stringstream s;
        s << in.rdbuf();
        err = s.str();
        // A checker ended by a signal gives -1, which can match neither a pass (0) nor reported
        // faults (3).
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    // Holds the stderr of the latest Check() only. A test that compares two runs must copy it in
    // between.
    std::string err;
};

// Calls `_visit` on every object of a scene, children included, until it returns true.
bool EachObject(Json& _objects, const std::function<bool(Json&)>& _visit) {
    // Goes depth first, a parent before its children. The true result is passed up through each
    // level of recursion, so one visit that returns true ends the whole walk; false at the end
    // means no visit did.
    for (Json& o : _objects) {
        if (_visit(o)) return true;
        if (o.contains("children") && EachObject(o["children"], _visit)) return true;
    }
    return false;
}

TEST_F(DataCheck, ABrokenReferenceAnUnknownEquipmentAndAMissingTranslationAreAllNamedInOneRun) {
    // A first run on the untouched copy is the baseline: it shows that the faults found later come
    // from the edits below.
    const int shipped = Check();
    const std::string shippedFaults = err;

    Json scene = Load("Scenes/Studio.json");
    // The first reference of the scene now names nothing, and the first equipment has a mistyped id.
    const bool broke = EachObject(scene["objects"], [](Json& o) {
        // Returning false here only passes over this object; the walk goes on into its children.
        if (!o.contains("components")) return false;
        // Only strings directly in a component are looked at; references inside arrays or nested
        // objects are passed over. `value` refers into the scene, so the assignment changes the
        // document that is saved later.
        for (Json& c : o["components"])
            for (auto& [key, value] : c.items())
                if (value.is_string() && value.get<std::string>().starts_with("@")) {
                    value = "@NoSuchObject";
                    return true;
                }
        return false;
    });
    // Without this, a scene with nothing to break would fail further down with a misleading
    // message.
    ASSERT_TRUE(broke) << "the shipped scene has no reference";
    // Works on the same document as the first walk, so both faults are saved together and a single
    // run has to report both.
    const bool renamed = EachObject(scene["objects"], [](Json& o) {
        if (!o.contains("components")) return false;
        for (Json& c : o["components"])
            if (c.contains("Id") && c["Id"].is_string()) {
                c["Id"] = "no_such_equipment";
                return true;
            }
        return false;
    });
    ASSERT_TRUE(renamed) << "the shipped scene has no equipment";
    Save("Scenes/Studio.json", scene);
    // The gym's name and a day task's name are gone from the translations.
    Json words = Load("Resources/Localizations/Localization.json");
    // Kept to prove that exactly two rows go: a renamed or duplicated key would make the
    // difference something other than 2.
    const auto before = words.size();
    words.erase(std::remove_if(words.begin(), words.end(),
                               [](const Json& w) {
                                   // A row without "Key" reads as an empty string here, so it
                                   // stays in the table.
                                   const std::string key = w.value("Key", "");
                                   return key == "gym_name" || key == "task_radio_show";
                               }),
                words.end());
    ASSERT_EQ(words.size(), before - 2);
    Save("Resources/Localizations/Localization.json", words);

    EXPECT_EQ(Check(), 3);
    // Stops at the opening quote because the object's name depends on which one the walk reached
    // first.
    EXPECT_TRUE(Says(err, "Scenes/Studio.json: object \""));
    EXPECT_TRUE(Says(err, "reference \"@NoSuchObject\" names no object"));
    EXPECT_TRUE(Says(err, "field \"Id\": \"no_such_equipment\" is no id of Resources/Rooms/Room_Equipment.json"));
    EXPECT_TRUE(Says(err, "field \"TypeThisRoom\": translation key \"gym_name\" is missing from "
                               "Resources/Localizations/Localization.json"));
    EXPECT_TRUE(Says(err, "field \"TaskName\": translation key \"task_radio_show\" is missing from "));
    EXPECT_TRUE(Says(err, " in the data in " + (dir / "data").string()));
    // None of these is a fault of the shipped data itself.
    EXPECT_FALSE(Says(shippedFaults, "NoSuchObject"));
    EXPECT_FALSE(Says(shippedFaults, "gym_name"));
    EXPECT_FALSE(Says(shippedFaults, "task_radio_show"));
    // The shipped data may have faults of its own, so 3 is accepted as well as 0; a crash (-1) or
    // another exit code is not.
    EXPECT_TRUE(shipped == 0 || shipped == 3) << shipped;
}

TEST_F(DataCheck, BrokenTableRowsAreEachNamedByRowAndKey) {
    Json rows = Load("Resources/Rooms/Room_Equipment.json");
    // Rows 0 to 2 are edited by index below.
    ASSERT_GE(rows.size(), 3u);
    rows[0]["price"] = "cheap";
    // Row 2 now carries two faults, a repeated id and a missing key. Both are expected below, so
    // the first must not hide the second.
    rows[2]["id"] = rows[1]["id"];
    rows[2].erase("income_money");
    Save("Resources/Rooms/Room_Equipment.json", rows);
    Json casting = Load("Resources/Rooms/Casting.json");
    // Adds one empty array as a row of its own. With n rows before, it sits at index n, which is
    // the size() - 1 expected below.
    casting.push_back(Json::array());
    Save("Resources/Rooms/Casting.json", casting);

    EXPECT_EQ(Check(), 3);
    EXPECT_TRUE(Says(err, "Resources/Rooms/Room_Equipment.json: row 0, key \"price\""));
    // dump() writes the id with its JSON quotes, as the message does.
    EXPECT_TRUE(Says(err, "Resources/Rooms/Room_Equipment.json: row 2, key \"id\": " + rows[1]["id"].dump() +
                               " is the id of row 1 as well"));
    EXPECT_TRUE(Says(err, "Resources/Rooms/Room_Equipment.json: row 2, key \"income_money\": missing"));
    // A row that cannot be read is named once, not again for what it lacks.
    EXPECT_FALSE(Says(err, "row 0, key \"id\""));
    EXPECT_TRUE(Says(err, "Resources/Rooms/Casting.json: row " + std::to_string(casting.size() - 1) +
                               ": expected an object"));
}

TEST_F(DataCheck, SceneFaultsNameTheObjectAndTheField) {
    // A small studio with one fault of each kind the scene can hold.
    std::ofstream(dir / "data" / "Scenes" / "Probe.json") << R"({"objects": [
      {"id": 1, "name": "Studio", "components": [
        {"type": "HumanSpawner", "HumanTemplate": "Nobody"},
        {"type": "LocationController", "AllWaitcCastingPoints": ["@Point"], "AllWaitInterviewPoints": ["@Point"],
         "AllWaitBedroomPoints": ["@Point"], "AllWaitGymPoints": ["@Point"]},
        {"type": "ScheduleDayController", "AllDayTaskForGym": [
          {"TaskName": "Idle"},
          {"TaskName": "Alone", "AllGroupHuman": [{"AllAvailableEquipments": ["@Gym/Treadmill"]}]},
          {"TaskName": "Stage", "AllGroupHuman": [{"AllAvailableEquipments": ["@Gym/Treadmill", "@Gym/Loose"]},
                                                 {"AllAvailableEquipments": ["@Casting/Podium"]}]}]}]},
      {"id": 2, "name": "Point"},
      {"id": 3, "name": "Gym", "components": [{"type": "Room", "TypeThisRoom": "kithcen"}], "children": [
        {"id": 4, "name": "Treadmill", "components": [{"type": "Equipment", "Id": "treadmill", "SelfRoomController": "@Gym"}]},
        {"id": 5, "name": "Loose", "components": [{"type": "Equipment", "Id": "treadmill"}]}]},
      {"id": 6, "name": "Casting", "components": [{"type": "Room", "TypeThisRoom": "casting"}], "children": [
        {"id": 7, "name": "Podium", "components": [{"type": "PodiumEntity", "Id": "podium", "SelfRoomController": "@Casting"}]}]}]})";
    // Check() always runs without --scene, so this test builds its own command to have the Probe
    // scene checked.
    const std::string cmd = std::string(TS_GAME_BINARY) + " --check-data --scene Probe --data " + (dir / "data").string() +
                            " 2>" + (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    std::stringstream text;
    // The temporary file stream lives until the end of the full statement, long enough for its
    // buffer to be copied.
    text << std::ifstream(dir / "err.txt").rdbuf();
    const std::string out = text.str();

    // Tasks and groups are counted from 1 in these messages, unlike table rows, which count from
    // 0. "Idle" is the first element and so task 1, and the podium in the second group of "Stage"
    // is reported as group 2.
    const std::string plan = "Scenes/Probe.json: object \"Studio\", field \"AllDayTaskForGym\": task ";
    // The elements of the braced list must share one type, hence the explicit std::string around
    // the plain literals.
    for (const std::string& fault : {
             plan + "1 \"Idle\" has no groups",
             plan + "2 \"Alone\": its first group lists 1 equipment; the task pays no room revenue unless it lists two",
             plan + "3 \"Stage\", group 2: lists the casting podium",
             std::string("object \"Studio\", field \"AllDayTaskForGymAndDanceroom\": no tasks"),
             std::string("object \"Studio\", field \"HumanTemplate\": \"Nobody\" is no template of the scene"),
             std::string("object \"Studio\", field \"SpawnPonts\": empty"),
             std::string("object \"Studio\", field \"AllWaitKithcenPoints\": empty"),
             std::string("object \"Gym/Treadmill\", field \"SelfRoomController\": a room of kind kithcen, but "
                         "Resources/Rooms/Room_Equipment.json puts \"treadmill\" in the gym"),
             std::string("object \"Gym/Loose\", field \"SelfRoomController\": missing"),
             std::string("object \"Casting/Podium\", field \"ParentRoom\": missing"),
         })
        EXPECT_TRUE(Says(out, fault));
    // The dance room's points matter only to its own equipment, and there is none here.
    EXPECT_FALSE(Says(out, "AllWaitDanceRoomPoints"));
}

// A sentence whose price went missing in one language, a text left out, and texts still in English.
TEST_F(DataCheck, ATranslationMissingItsPlaceholderOrItsTextOrStillInEnglishIsNamed) {
    Json words = Load("Resources/Localizations/Localization.json");
    // size() stands for "not found", since no row has that index. The largest of the three is
    // compared below, so a single missing key is enough to stop the test before it indexes past
    // the end.
    std::size_t button = words.size(), casting = words.size(), concert = words.size();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string key = words[i].value("Key", "");
        if (key == "BuyRoomButton") button = i;
        if (key == "casting_desc") casting = i;
        if (key == "Concert") concert = i;
    }
    ASSERT_LT(std::max({button, casting, concert}), words.size());
    // A text that is present but has no {0}, so the price would have no place in it.
    words[button]["German"] = "Kaufen";
    words[button]["Korean"] = "";
    // The same English text goes into two columns, Japanese and Spanish, and each must be reported
    // separately.
    words[casting]["Japanese"] = words[casting]["English"];
    words[casting]["Spanish"] = words[casting]["English"];
    words[concert]["Russian"] = words[concert]["English"];  // "Concert" is French as well, not Russian
    Save("Resources/Localizations/Localization.json", words);

    EXPECT_EQ(Check(), 3);
    const std::string at = "Resources/Localizations/Localization.json: row ";
    EXPECT_TRUE(Says(err, at + std::to_string(button) + " (\"BuyRoomButton\"), key \"German\": the placeholder {0} is missing"));
    EXPECT_TRUE(Says(err, at + std::to_string(button) + " (\"BuyRoomButton\"), key \"Korean\": no text"));
    EXPECT_TRUE(Says(err, at + std::to_string(casting) + " (\"casting_desc\"), key \"Japanese\": still the English text"));
    EXPECT_TRUE(Says(err, at + std::to_string(casting) + " (\"casting_desc\"), key \"Spanish\": still the English text"));
    EXPECT_TRUE(Says(err, at + std::to_string(concert) + " (\"Concert\"), key \"Russian\": still the English text"));
    // The French column is left as shipped. Together with the Russian check above it pins both
    // sides of the rule: the same single word is a fault in one language and accepted in the
    // other.
    EXPECT_FALSE(Says(err, "(\"Concert\"), key \"French\"")) << "one word may be the same";
}

} // namespace

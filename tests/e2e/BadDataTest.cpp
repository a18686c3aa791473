// Every kind of broken data the game can meet, through the real binary: settings, tables, the scene and the
// save. Each either stops the start with a message naming the file and the place (exit 3, the save
// untouched, and the data checker reports the same fault) or goes on with the documented default; none
// dies of a signal, and the progress saved before is still there.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Runs the game binary on a studio folder damaged in one way per test, and checks its exit code,
// its messages and the money left in the save. The good studio plays a few frames to make a save,
// which is copied to the broken studio before the fault is applied, because some faults edit that
// save. The broken studio is then started. Where a stop is expected, the data checker is run on
// the same folder too. Last, the good data is started on the broken studio's save and the wallet
// read from the state dump. The runs share one error file, log and dump, so each must be read
// before the next start.
constexpr double kSavedMoney = 11000.0;  // a fresh studio's 1000 and one press of key 2

// Returns the raw bytes, because the save is compared with it as well as text. A file that cannot
// be opened gives an empty string instead of an error, so a message that was never written shows
// up as a failed search.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The temporary stream is closed when the statement ends, so the text is
// in place before a game is started on it.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A throwaway studio folder with its own copy of the shipped data and its own save path, so a
// fault never touches the source data. The editing methods are const because they change files on
// disk and not the object.
class Studio {
public:
    // The copy has no overwrite option and throws if a file is already there, so the folder has to
    // start out empty; SetUp sees to that.
    explicit Studio(fs::path dir) : dir_(std::move(dir)) {
        fs::create_directories(dir_);
        fs::copy(fs::path(TS_DATA_DIR), data(), fs::copy_options::recursive);
    }
    fs::path data() const { return dir_ / "data"; }
    // The name is the path below Resources without its ending: "Rooms/Gym" gives
    // data/Resources/Rooms/Gym.json. Most expected messages name a table in this same short form.
    fs::path table(const std::string& name) const { return data() / "Resources" / (name + ".json"); }
    fs::path scene() const { return data() / "Scenes" / "Studio.json"; }
    // Only a path: the file exists once a run has written it or a copy has been put there.
    fs::path save() const { return dir_ / "save.db"; }

    Json Scene() const { return Json::parse(ReadText(scene())); }
    // The ordered JSON type keeps the keys in their file order, so the rewritten scene differs
    // from the shipped one in the edit and in spacing only.
    void SetScene(const Json& text) const { WriteText(scene(), text.dump(1)); }

    // The first component, depth first, for which `pick` returns true.
    template <class Pick>
    void EditComponent(Pick pick) const {
        // `pick` is both test and edit: it changes the component it wants and returns true. The
        // walk stops there, so one component is broken and the message can be tied to it.
        Json s = Scene();
        // A std::function and not a plain lambda, because the walk calls itself by name for the
        // children.
        std::function<bool(Json&)> walk = [&](Json& object) {
            // An object without this key gets a null here, which loops as an empty list; the same
            // goes for the children below.
            for (auto& component : object["components"])
                if (pick(component)) return true;
            for (auto& child : object["children"])
                if (walk(child)) return true;
            return false;
        };
        bool found = false;
        // The short circuit keeps the walk from entering further root objects once a component has
        // been edited.
        for (auto& object : s["objects"]) found = found || walk(object);
        // A failed ASSERT leaves only this helper: the scene stays as it was and the test body
        // runs on with the failure recorded.
        ASSERT_TRUE(found) << "the studio scene has no component to break this way";
        SetScene(s);
    }

    // Runs one statement on the save while no game has it open. The save must already come from a
    // run: opening a missing file creates an empty database, in which the statement fails for want
    // of the prefs table.
    void Sql(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(save().c_str(), &db), SQLITE_OK);
        // EXPECT and not ASSERT, so that the handle is still closed after a failed statement; the
        // error text has to be read while it is open.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

private:
    fs::path dir_;
};

// One row of the catalogue. `make` gets the broken studio after the save was copied into it, and
// may also fill the argument list of the start.
struct Fault {
    // Becomes both the test's suffix and part of its folder name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(const Studio&, std::vector<std::string>& args)> make;
    int exitCode;                        // 3: the start stops; 0: the game goes on with the default
    // Each text must occur somewhere in the output; an empty list leaves only the exit code and
    // the money to check. For exit code 3 the same texts must also be in the checker's report.
    std::vector<std::string> mentions;   // what the player or designer reads, on stderr or in the log
    // Rows that leave the money alone keep this default. The others state what becomes of it: 0
    // for a saved -5, 5 for a number stored where a text belongs, 1000 where the value is no
    // finite number.
    double moneyAfter = kSavedMoney;     // the wallet on the next good start
};

// A scene whose one object holds itself `depth` times over: too deep for any walk that recurses.
std::string NestedScene(int depth) {
    // The text is joined in two flat loops, so building it needs no recursion either. Depth 2
    // gives object 1 with object 2 in its children, whose own list is empty, followed by two
    // closing pairs and the end of the outer list.
    std::string text = R"({"objects": [)";
    for (int i = 1; i <= depth; ++i) text += R"({"id": )" + std::to_string(i) + R"(, "name": "N", "children": [)";
    for (int i = 1; i <= depth; ++i) text += "]}";
    return text + "]}";
}

// The first row of a table, edited.
void EditRow(const fs::path& table, const std::function<void(Json&)>& edit) {
    // Only row 0 is changed, and at() throws on an empty table, so the shipped table must have a
    // row.
    Json rows = Json::parse(ReadText(table));
    edit(rows.at(0));
    WriteText(table, rows.dump(1));
}

// GoogleTest finds this by the argument's namespace and uses it to show the parameter in its
// reports; without it the struct would be printed as raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

// Changes the first occurrence only, and needs the exact spelling and spacing of the shipped file.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(file);
    const auto at = text.find(from);
    // If the shipped data is reworded, this fails and names the text, where otherwise an undamaged
    // file would be tested.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    WriteText(file, text.replace(at, from.size(), to));
}

// A reference field of the scene, pointed at nothing.
bool BreakReference(Json& component) {
    // Any string that begins with @ counts as a reference; rfind from position 0 looks at the
    // start only. The loop binds to the component itself, so the assignment edits it.
    for (auto& [key, value] : component.items())
        if (value.is_string() && value.get<std::string>().rfind("@", 0) == 0) {
            value = "@Studio/NoSuchObject";
            return true;
        }
    // False sends the walk on to the next component.
    return false;
}

// Puts a text where the first boolean field stood. The key stays, so the only thing wrong is the
// type.
bool BreakFlag(Json& component) {
    for (auto& [key, value] : component.items())
        if (value.is_boolean()) {
            value = "yes";
            return true;
        }
    return false;
}

const std::vector<Fault>& Faults() {
    static const std::vector<Fault> faults = {
        // Settings.
        {"AdsNotJson", [](const Studio& s, auto&) { WriteText(s.data() / "Settings/Ads.json", "{\"SdkKey\": "); }, 3,
         {"Settings/Ads.json", "not valid JSON"}},
        {"AdsLoadSecondsAWord",
         [](const Studio& s, auto&) { Replace(s.data() / "Settings/Ads.json", "\"LoadSeconds\": 2.0", "\"LoadSeconds\": \"soon\""); },
         3, {"Settings/Ads.json", "LoadSeconds"}},
        {"AdsFillRateTwo",
         [](const Studio& s, auto&) { Replace(s.data() / "Settings/Ads.json", "\"FillRate\": 1.0", "\"FillRate\": 2"); }, 3,
         {"Settings/Ads.json", "FillRate"}},
        {"AttributionKeyANumber", [](const Studio& s, auto&) { WriteText(s.data() / "Settings/Attribution.json", R"({"ApiKey": 123})"); },
         3, {"Settings/Attribution.json", "ApiKey"}},
        {"AttributionEmpty", [](const Studio& s, auto&) { WriteText(s.data() / "Settings/Attribution.json", ""); }, 3,
         {"Settings/Attribution.json", "not valid JSON"}},
        // Values the game would play wrongly.
        {"NegativeEquipmentPrice",
         [](const Studio& s, auto&) { EditRow(s.table("Rooms/Room_Equipment"), [](Json& r) { r["price"][0] = -150; }); }, 3,
         {"Rooms/Room_Equipment", "row 0, key \"price\"", "-150"}},
        {"NegativeRoomPrice", [](const Studio& s, auto&) { EditRow(s.table("Rooms/Gym"), [](Json& r) { r["cost"] = -600; }); },
         3, {"Rooms/Gym", "row 0, key \"cost\"", "-600"}},
        {"MissingRoomPrice", [](const Studio& s, auto&) { EditRow(s.table("Rooms/Gym"), [](Json& r) { r.erase("cost"); }); },
         3, {"Rooms/Gym", "row 0, key \"cost\": missing"}},
        {"MissingEquipmentIncome",
         [](const Studio& s, auto&) { EditRow(s.table("Rooms/Room_Equipment"), [](Json& r) { r.erase("income_money"); }); }, 3,
         {"Rooms/Room_Equipment", "row 0, key \"income_money\": missing"}},
        {"ZeroPodiumTimer",
         [](const Studio& s, auto&) { EditRow(s.table("Rooms/Casting"), [](Json& r) { r["Podium_timer"] = 0; }); }, 3,
         {"Rooms/Casting", "row 0, key \"Podium_timer\""}},
        {"NegativeWorkTime",
         [](const Studio& s, auto&) { EditRow(s.table("Rooms/Room_Equipment"), [](Json& r) { r["speed_upd"][3] = -1; }); },
         3, {"Rooms/Room_Equipment", "row 0, key \"speed_upd\": level 3 is -1"}},
        {"CountOfNone", [](const Studio& s, auto&) { EditRow(s.table("Rooms/Room_Equipment"), [](Json& r) { r["count"] = 0; }); },
         3, {"Rooms/Room_Equipment", "row 0, key \"count\""}},
        {"AbsurdCount",
         [](const Studio& s, auto&) { EditRow(s.table("Rooms/Room_Equipment"), [](Json& r) { r["count"] = 1000000; }); }, 3,
         {"Rooms/Room_Equipment", "row 0, key \"count\""}},
        {"MistypedKey", [](const Studio& s, auto&) { Replace(s.table("Rooms/Gym"), "\"cost\"", "\"costt\""); }, 3,
         {"Rooms/Gym", "row 0, key \"costt\": no such key"}},
        {"EmptyEquipmentTable", [](const Studio& s, auto&) { WriteText(s.table("Rooms/Room_Equipment"), "[]"); }, 3,
         {"Rooms/Room_Equipment", "no rows"}},
        {"SceneWithoutObjects", [](const Studio& s, auto&) { WriteText(s.scene(), R"({"objects": []})"); }, 3,
         {"Scenes/Studio.json", "\"objects\" is empty"}},
        {"SceneNested20000Deep", [](const Studio& s, auto&) { WriteText(s.scene(), NestedScene(20000)); }, 3,
         {"Scenes/Studio.json", "nested deeper than"}},
        // Tables.
        {"MissingRoomTable", [](const Studio& s, auto&) { fs::remove(s.table("Rooms/Kithcen")); }, 3,
         {"Rooms/Kithcen", "not found"}},
        {"RoomTableNotJson", [](const Studio& s, auto&) { WriteText(s.table("Rooms/Gym"), "[{\"Level\": 1,"); }, 3,
         {"Rooms/Gym", "not valid JSON"}},
        {"RoomTableNotAnArray", [](const Studio& s, auto&) { WriteText(s.table("Rooms/Bedroom"), "{\"Level\": 1}"); },
         3, {"Rooms/Bedroom", "expected an array"}},
        {"EmptyRoomTable", [](const Studio& s, auto&) { WriteText(s.table("Rooms/Casting"), "[]"); }, 3,
         {"Rooms/Casting", "no rows"}},
        {"EquipmentKeyOfTheWrongType",
         [](const Studio& s, auto&) { Replace(s.table("Rooms/Room_Equipment"), "\"price\"", "\"price\": \"cheap\", \"x\""); },
         3, {"Rooms/Room_Equipment", "row 0", "price"}},
        // Only "cafeteria" names the kitchen: a row saying "kitchen" would put its equipment in the casting room.
        {"UnknownRoomText",
         [](const Studio& s, auto&) {
             // All rows naming the room are changed. 11 is the length of the word with its two
             // quotes, and searching from the start again ends because the replacement does not
             // contain the word.
             std::string text = ReadText(s.table("Rooms/Room_Equipment"));
             for (auto at = text.find("\"cafeteria\""); at != std::string::npos; at = text.find("\"cafeteria\""))
                 text.replace(at, 11, "\"kitchen\"");
             WriteText(s.table("Rooms/Room_Equipment"), text);
         },
         3, {"Rooms/Room_Equipment", "key \"room\": \"kitchen\" is no room"}},
        {"FewerThanFiveProfiles",
         [](const Studio& s, auto&) {
             // The second row has a number and no other key. The start is expected to go on, and
             // no message is asked for.
             WriteText(s.table("Newbies"), R"([{"Newbienumber": 1, "Prefab": "Ann", "Artistry": 3}, {"Newbienumber": 2}])");
         },
         0, {}},
        {"MissingProfileTable", [](const Studio& s, auto&) { fs::remove(s.table("Newbies")); }, 0,
         {"Newbies: table not found", "people get no profile"}},
        {"ProfileTableNotJson", [](const Studio& s, auto&) { WriteText(s.table("Newbies"), "Name,Talents\nAnn,x\n"); },
         0, {"Newbies: not valid JSON", "people get no profile"}},
        {"MissingLocalisationTable", [](const Studio& s, auto&) { fs::remove(s.table("Localizations/Localization")); },
         3, {"Localizations/Localization", "not found"}},
        {"LocalisationKeyOfTheWrongType",
         [](const Studio& s, auto&) { WriteText(s.table("Localizations/Localization"), R"([{"Key": 5}])"); }, 3,
         {"Localizations/Localization", "row 0", "Key"}},
        // The scene.
        {"MissingScene", [](const Studio&, auto& args) { args = {"--scene", "Nowhere"}; }, 3,
         {"cannot read the scene", "Nowhere.json"}},
        {"SceneNotJson", [](const Studio& s, auto&) { WriteText(s.scene(), "{\"objects\": [ {\"id\": 1,"); }, 3,
         {"Scenes/Studio.json"}},
        {"SceneUnknownComponent",
         [](const Studio& s, auto&) {
             // The comma expression assigns and then yields true, so the first component reached
             // takes the fault.
             s.EditComponent([](Json& c) { return (c["type"] = "NoSuchComponent", true); });
         },
         3, {"Scenes/Studio.json", "NoSuchComponent"}},
        {"SceneUnknownField",
         [](const Studio& s, auto&) { s.EditComponent([](Json& c) { return (c["NoSuchField"] = 1, true); }); }, 3,
         {"Scenes/Studio.json", "NoSuchField"}},
        {"SceneDanglingReference", [](const Studio& s, auto&) { s.EditComponent(BreakReference); }, 3,
         {"Scenes/Studio.json", "@Studio/NoSuchObject"}},
        {"SceneFieldOfTheWrongType", [](const Studio& s, auto&) { s.EditComponent(BreakFlag); }, 3,
         {"Scenes/Studio.json"}},
        // The save.
        {"SavedMoneyNotANumber",
         [](const Studio& s, auto&) { s.Sql("UPDATE prefs SET value = 'lots' WHERE key = 'CurrentCountMoney'"); }, 0,
         {"CurrentCountMoney holds \"lots\", which is no finite number", "moved to"}, 1000.0},
        {"SavedKeyOfAnotherType",
         [](const Studio& s, auto&) {
             // Type and value change together, so the row reads as a proper number under a key
             // meant for text. The 5 is kept as the wallet, hence the money expected afterwards.
             s.Sql("UPDATE prefs SET type = 'int', value = 5 WHERE key = 'CurrentCountMoney'");
         },
         0, {"CurrentCountMoney held the number 5 where a text belongs"}, 5.0},
        // Values of the save out of range are clamped where they are read; one that is no number at all
        // sets the save aside with the rest of the progress carried over.
        {"SavedTeamOf2000",
         [](const Studio& s, auto&) {
             // INSERT OR REPLACE works whether or not the save already has this key; an UPDATE
             // would change nothing if it were absent.
             s.Sql("INSERT OR REPLACE INTO prefs VALUES ('CountHumanPassedCasting', 'int', 2000)");
         },
         0, {"CountHumanPassedCasting was 2000, outside 0 to 12; read as 12"}},
        {"SavedLevelAtTheLargestInt",
         [](const Studio& s, auto&) { s.Sql("UPDATE prefs SET value = 2147483647 WHERE key = 'Level_gym'"); }, 0,
         {"Level_gym was 2147483647, outside 0 to"}},
        {"SavedMoneyNegative",
         [](const Studio& s, auto&) { s.Sql("UPDATE prefs SET value = '-5' WHERE key = 'CurrentCountMoney'"); }, 0,
         {"CurrentCountMoney was -5, below 0; read as 0"}, 0.0},
        {"SavedMoneyInfinite",
         [](const Studio& s, auto&) { s.Sql("UPDATE prefs SET value = 'Infinity' WHERE key = 'CurrentCountMoney'"); },
         0, {"CurrentCountMoney holds \"Infinity\", which is no finite number", "moved to"}, 1000.0},
        {"SavedFlagOfSeven",
         [](const Studio& s, auto&) { s.Sql("UPDATE prefs SET value = 7 WHERE key = 'TutorComplete'"); }, 0,
         {"TutorComplete was 7, outside 0 to 1; read as 1"}},
        {"SavedRowThatCannotBeRead",
         [](const Studio& s, auto&) { s.Sql("UPDATE prefs SET value = 'x' WHERE key = 'Level_gym'"); }, 0,
         {"ignored 1 entries that could not be read"}},
    };
    return faults;
}

class BadData : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override {
        // Memory-backed where there is one: the disk's sync would only add seconds.
        const bool shm = fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0;
        // Process number and case name keep parallel test processes apart, as in
        // bad-4242-AdsNotJson.
        dir = (shm ? fs::path("/dev/shm") : fs::path(::testing::TempDir())) /
              ("bad-" + std::to_string(::getpid()) + "-" + std::string(GetParam().name));
        // Clears what a killed run with the same process number may have left, since the studio
        // copy needs an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `data` is the studio whose data folder is used, `save` the one whose save.
    // The data checker on `data`, with the same options; its exit code, and what it wrote in check.txt.
    int Check(const Studio& data, const std::vector<std::string>& extra) const {
        // The command goes through the shell without quotes, so paths and options here must
        // contain no blanks.
        std::string cmd = std::string(TS_GAME_BINARY) + " --check-data --data " + data.data().string();
        for (const auto& a : extra) cmd += " " + a;
        cmd += " >/dev/null 2>" + (dir / "check.txt").string();
        const int status = std::system(cmd.c_str());
        // Death by a signal gives -1, or 128 plus the signal number if the shell reports it.
        // Neither equals 0 or 3, so a crash fails the comparison.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Data and save are separate parameters because the last start of the test pairs the good data
    // with the broken studio's save.
    int Run(const Studio& data, const Studio& save, const std::vector<std::string>& extra) const {
        std::string cmd = std::string(TS_GAME_BINARY) + " --headless --data " + data.data().string() + " --save " +
                          save.save().string() + " --log " + (dir / "game.log").string() + " --dump-state " +
                          (dir / "dump.json").string();
        for (const auto& a : extra) cmd += " " + a;
        // The redirection empties err.txt first, so it holds the text of the latest run only.
        cmd += " 2>" + (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
};

TEST_P(BadData, StopsWithAClearMessageOrGoesOnWithTheDefault) {
    const Fault& fault = GetParam();
    Studio good(dir / "good");
    Studio broken(dir / "broken");
    // The key goes down at frame 5, inside the ten frames of the second run, and lifts the money
    // from 1000 to 11000.
    WriteText(dir / "keys.txt", "5 key 2\n");
    // A save past the tutorial, which would hold the money at its welcome amount.
    ASSERT_EQ(Run(good, good, {"--frames", "1"}), 0) << ReadText(dir / "err.txt");
    // Needs the one-frame run before it, which creates the save and its prefs table, and must come
    // before the run that presses the key.
    good.Sql("INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('TutorComplete', 'int', 1)");
    ASSERT_EQ(Run(good, good, {"--frames", "10", "--input", (dir / "keys.txt").string()}), 0) << ReadText(dir / "err.txt");
    fs::copy_file(good.save(), broken.save());

    std::vector<std::string> args;
    // A fault may replace the whole list, as the missing scene does, so the frame count is added
    // only afterwards.
    fault.make(broken, args);
    // Read after the fault is made, so that an edit to the save is not mistaken for something the
    // game wrote.
    const std::string savedBefore = ReadText(broken.save());
    args.insert(args.end(), {"--frames", "600"});
    // The runs of the good studio logged here too; without this their lines could satisfy a search
    // meant for the broken start.
    fs::remove(dir / "game.log");
    EXPECT_EQ(Run(broken, broken, args), fault.exitCode) << ReadText(dir / "err.txt");
    // A message may go to either place, so both are searched as one text.
    const std::string said = ReadText(dir / "err.txt") + ReadText(dir / "game.log");
    for (const auto& text : fault.mentions) EXPECT_NE(said.find(text), std::string::npos) << text << " in:\n" << said;
    if (fault.exitCode != 0) {
        EXPECT_EQ(ReadText(broken.save()), savedBefore) << "a start that stops saves nothing";
        // What stops the game, the checker reports in the same terms.
        std::vector<std::string> checkArgs(args.begin(), args.end() - 2);
        EXPECT_EQ(Check(broken, checkArgs), 3) << ReadText(dir / "check.txt");
        const std::string reported = ReadText(dir / "check.txt");
        for (const auto& text : fault.mentions)
            EXPECT_NE(reported.find(text), std::string::npos) << text << " in the checker's report:\n" << reported;
    }

    // The progress from before is still there for a good start on the same save.
    ASSERT_EQ(Run(good, broken, {"--frames", "1"}), 0) << ReadText(dir / "err.txt");
    // The dump was rewritten by the start just above. After a fault that lets the game go on, this
    // also covers whatever that broken run saved.
    EXPECT_EQ(Json::parse(ReadText(dir / "dump.json"))["wallet"]["money"].get<double>(), fault.moneyAfter);
}

// The fault's name ends the test's name, so a single fault can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Catalogue, BadData, ::testing::ValuesIn(Faults()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

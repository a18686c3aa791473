// The language chosen on the first start and kept, the dictionary, the fonts, and the label queue.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/text/Culture.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshLabel.h"
#include "game/localization/LocalizationController.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using game::LocalizationController;
using Language = LocalizationController::LocalLanguage;
using ::testing::HasSubstr;

using Environment = std::map<std::string, std::string>;

// The device's locale as the host reads it from these variables.
std::string LocaleOf(const Environment& _environment) {
    // An unset variable must come back as nullptr, as getenv does, to stay distinct from one set
    // to an empty string. The returned pointer belongs to the map, which outlives the call.
    return engine::SystemLocaleName([&_environment](const char* _name) -> const char* {
        const auto it = _environment.find(_name);
        return it == _environment.end() ? nullptr : it->second.c_str();
    });
}

// The Russian preset names only its Normal font, so a test can tell a scene value from a default.
// Bare has no label component, which gives the queue an entry it cannot write.
const std::string kScene = R"({"objects": [
  {"id": 1, "name": "Localization", "components": [{"type": "LocalizationController",
      "_russian": {"Normal": "Cyrillic.ttf"}}]},
  {"id": 2, "name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"id": 3, "name": "Legacy", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "designer"}]},
    {"id": 4, "name": "Mesh", "components": [{"type": "RectTransform"}, {"type": "TextMeshLabel"}]},
    {"id": 5, "name": "Bare", "components": [{"type": "RectTransform"}]}]}]})";

class Localization : public test::GameFixture {
protected:
    // The locale is set before the host is made, so the new host starts with it. Stored
    // preferences belong to the fixture and survive, so a test that wants a first start must clear
    // them.
    LocalizationController& Start(const Environment& _device) {
        systemLanguage = LocaleOf(_device);
        MakeHost();
        LoadScene(kScene);
        return *LocalizationController::Instance;
    }
    // The controller is looked up again because the restart loads the scene anew. References taken
    // before it must not be used afterwards, which is why the tests reassign theirs.
    LocalizationController& Restart(const Environment& _device) {
        systemLanguage = LocaleOf(_device);
        GameFixture::Restart(kScene);
        return *LocalizationController::Instance;
    }
    std::string Legacy() const { return host->scene.Find("UI/Legacy")->GetComponent<engine::Text>()->text; }
    std::string Mesh() const { return host->scene.Find("UI/Mesh")->GetComponent<engine::TextMeshLabel>()->text; }
};

// Three starts share one preference store. Ukrainian selects Russian, stored as 1, and the German
// start leaves that alone. Only after DeleteAll is the device asked again, and French is stored as
// 8. The line spacing follows the language as well: 0 for Russian, -77.2 for French.
TEST_F(Localization, FirstStartFollowsTheDeviceAndLaterStartsKeepTheStoredLanguage) {
    auto* l = &Start({{"LANG", "uk_UA.UTF-8"}});
    EXPECT_EQ(prefs.GetInt("CurrentLanguage", -1), 1);
    EXPECT_EQ(l->GetTranslate("gym_name"), "Спортзал");
    EXPECT_EQ(l->GetFont().Normal, "Cyrillic.ttf");  // the scene's Russian preset
    EXPECT_EQ(l->GetFont().TextMesh, "DejaVuSans.ttf");  // the key it left out keeps its default
    EXPECT_EQ(l->GetLineSpacing(), 0.f);

    // The device switched to German: the stored choice stays.
    l = &Restart({{"LANG", "de_DE.UTF-8"}});
    EXPECT_EQ(prefs.GetInt("CurrentLanguage", -1), 1);
    EXPECT_EQ(l->GetTranslate("gym_name"), "Спортзал");

    prefs.DeleteAll();
    l = &Restart({{"LANG", "fr_FR.UTF-8"}});
    EXPECT_EQ(prefs.GetInt("CurrentLanguage", -1), 8);
    EXPECT_EQ(l->GetTranslate("gym_name"), "Salle de sport");
    EXPECT_EQ(&l->GetFont(), &l->_french);
    EXPECT_EQ(l->GetLineSpacing(), -77.2f);
}

// LANGUAGE outranks LANG: pt_BR:pt beside en_US gives Portuguese. Chinese needs a script or a
// region that implies one, so a bare zh in LANGUAGE ends in English even though LANG says zh_CN.
// Languages without a column, such as Italian, also end in English.
TEST_F(Localization, TheDevicesLanguageOnAFirstStart) {
    const struct {
        Environment device;
        Language chosen;
        const char* gym;
    } cases[] = {
        {{{"LANG", "be_BY.UTF-8"}}, Language::RU, "Спортзал"},
        {{{"LANG", "ru_RU.UTF-8"}}, Language::RU, "Спортзал"},
        {{{"LANG", "es_MX.UTF-8"}}, Language::ES, "Gimnasio"},
        {{{"LANGUAGE", "pt_BR:pt"}, {"LANG", "en_US.UTF-8"}}, Language::PT, "Academia"},
        {{{"LANG", "zh_CN.UTF-8"}}, Language::CH, "健身房"},
        {{{"LANG", "zh_TW.UTF-8"}}, Language::CH, "健身房"},
        {{{"LANGUAGE", "zh_Hans_CN"}, {"LANG", "en_US.UTF-8"}}, Language::CH, "健身房"},
        {{{"LANGUAGE", "zh-Hant-TW:zh"}}, Language::CH, "健身房"},
        {{{"LANG", "zh_Hans"}}, Language::CH, "健身房"},
        {{{"LANGUAGE", "zh"}, {"LANG", "zh_CN.UTF-8"}}, Language::EN, "Gym"},  // Chinese with no script
        {{{"LANG", "fr_FR.UTF-8"}}, Language::FR, "Salle de sport"},
        {{{"LANGUAGE", "fr_CA"}, {"LANG", "de_DE.UTF-8"}}, Language::FR, "Salle de sport"},
        {{{"LC_ALL", "ja_JP.UTF-8"}}, Language::JP, "ジム"},
        {{{"LANG", "ko_KR.UTF-8"}}, Language::KO, "헬스장"},
        {{{"LANG", "de_AT.UTF-8"}}, Language::DE, "Fitnessraum"},
        {{{"LANG", "it_IT.UTF-8"}}, Language::EN, "Gym"},
        {{{"LANG", "C"}}, Language::EN, "Gym"},
        {{}, Language::EN, "Gym"},
    };
    for (const auto& c : cases) {
        // Without this, the language stored by the previous case would win and the device would
        // not be consulted.
        prefs.DeleteAll();
        auto& l = Start(c.device);
        const std::string locale = LocaleOf(c.device);
        EXPECT_EQ(prefs.GetInt("CurrentLanguage", -1), static_cast<int>(c.chosen)) << locale;
        EXPECT_EQ(l.GetTranslate("gym_name"), c.gym) << locale;
    }
}

// The device is Russian throughout, so an English result proves that an unknown stored number
// falls back to English and not to the device's language. The values cover the first number past
// French (8), one far outside and a negative one.
TEST_F(Localization, AStoredFrenchReadsFrenchAndUnknownStoredLanguagesReadAsEnglish) {
    prefs.SetInt("CurrentLanguage", 8);
    auto& french = Start({{"LANG", "ru_RU.UTF-8"}});
    EXPECT_EQ(french.GetTranslate("Buy"), "Acheter");
    EXPECT_EQ(&french.GetFont(), &french._french);
    for (int stored : {9, 42, -1}) {
        prefs.DeleteAll();
        prefs.SetInt("CurrentLanguage", stored);
        auto& l = Start({{"LANG", "ru_RU.UTF-8"}});
        EXPECT_EQ(prefs.GetInt("CurrentLanguage"), stored) << "a stored value is never rewritten";
        EXPECT_EQ(l.GetTranslate("Buy"), "Buy") << stored;
        // Addresses are compared, since two presets could hold equal font names and a comparison
        // by value would not tell them apart.
        EXPECT_EQ(&l.GetFont(), &l._english) << stored;
        EXPECT_EQ(l.GetLineSpacing(), -77.2f) << stored;
    }
}

// The key is looked up twice but may be logged once, so a label that asks again and again does not
// flood the log. The quotes in the search pin the key as the message writes it.
TEST_F(Localization, AKeyTheTableLacksShowsItselfAndIsReportedOnce) {
    auto& l = Start({});
    EXPECT_EQ(l.GetTranslate("no_such_key"), "no_such_key");
    EXPECT_EQ(l.GetTranslate("no_such_key"), "no_such_key");
    EXPECT_EQ(std::count_if(log->lines.begin(), log->lines.end(),
                            [](const std::string& line) { return line.find("\"no_such_key\"") != std::string::npos; }),
              1);
    EXPECT_FALSE(host->HasFatalError());
}

// Five adds leave four entries, because an entry counts as a duplicate only when both object and
// text match: "third" for the same label is kept. Each frame takes one entry from the front, so
// the label without a text component uses up a frame of its own and "third" appears in the fourth.
TEST_F(Localization, TheQueueWritesOneLabelPerFrameInOrderFromTheEndOfTheFirstFrame) {
    auto& l = Start({});
    auto* legacy = host->scene.Find("UI/Legacy");
    auto* mesh = host->scene.Find("UI/Mesh");
    l.AddToPool({legacy, "first"});
    l.AddToPool({mesh, "second"});
    l.AddToPool({legacy, "first"});  // already queued
    l.AddToPool({host->scene.Find("UI/Bare"), "nowhere"});
    l.AddToPool({legacy, "third"});
    EXPECT_EQ(l.PoolSize(), 4u);

    Frames(1);
    EXPECT_EQ(Legacy(), "first");
    EXPECT_EQ(Mesh(), "");
    // The number logged is what remains after this frame's entry: 4 - 1 = 3, down to 0 in the
    // fourth frame.
    EXPECT_TRUE(log->Contains("3 counterx"));
    Frames(1);
    EXPECT_EQ(Mesh(), "second");
    EXPECT_EQ(Legacy(), "first");
    Frames(1);
    EXPECT_TRUE(log->Contains("UI/Bare: no text label for the queued text \"nowhere\""));
    EXPECT_EQ(Legacy(), "first");
    Frames(1);
    EXPECT_EQ(Legacy(), "third");
    EXPECT_TRUE(log->Contains("0 counterx"));
    EXPECT_EQ(l.PoolSize(), 0u);
}

// A resource folder of its own holding only the localisation table.
class Tables : public test::GameFixture {
protected:
    // Root has to be static, since it is called here before the base class and the members exist.
    Tables() : GameFixture(engine::PreferenceStore::InMemory(), Root().string()) {}
    ~Tables() override { fs::remove_all(Root()); }

    // The process id and the test name keep tests that run in parallel out of each other's
    // folders. Both stay fixed during a test, so every call gives the same path.
    static fs::path Root() {
        return fs::path(::testing::TempDir()) /
               ("localization-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // No text: the file is missing.
    LocalizationController& Load(const std::optional<std::string>& _json, int _language = 0) {
        // The folder is emptied first, so a table left by an earlier Load in the same test cannot
        // stand in for a missing one.
        fs::remove_all(Root());
        fs::create_directories(Root() / "Localizations");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the scene load reads it. The folder must already exist, as ofstream does not
        // create one.
        if (_json) std::ofstream(Root() / "Localizations" / "Localization.json") << *_json;
        // A stored language keeps the machine's own locale out of these tests.
        prefs.SetInt("CurrentLanguage", _language);
        LoadScene(R"({"objects": [{"id": 1, "name": "Localization", "components": [{"type": "LocalizationController"}]}]})");
        return *LocalizationController::Instance;
    }
};

// Language 1 is Russian. The second "hello" row is ignored instead of replacing the first. "bye"
// has a row but no Russian cell, so it gives an empty text, unlike a key with no row at all, which
// shows itself.
TEST_F(Tables, TheFirstRowOfAKeyWinsAndAMissingCellIsEmpty) {
    auto& l = Load(R"([{"Key": "hello", "english": "Hello", "Russian": "Привет"},
                       {"Key": "hello", "English": "Hi", "Russian": "Здравствуйте"},
                       {"Key": "bye", "English": "Bye"}])", 1);
    EXPECT_EQ(l.GetTranslate("hello"), "Привет");
    EXPECT_EQ(l.GetTranslate("bye"), "");
    EXPECT_FALSE(host->HasFatalError());
}

TEST_F(Tables, ARaisedLanguageChangeReadsTheTableAgainInTheStoredLanguage) {
    auto& l = Load(R"([{"Key": "hello", "English": "Hello", "German": "Hallo"}])");
    EXPECT_EQ(l.GetTranslate("hello"), "Hello");
    // The language is stored before the event is raised, because the handler reads the stored
    // value to choose the column.
    l.SetCurrentLanguage(Language::DE);
    l.OnLanguageChanged.Raise();
    EXPECT_EQ(l.GetTranslate("hello"), "Hallo");
}

// The cases are no file, an array cut short, an object in place of the array, and a number in a
// text cell. The cut one lists no mentions, so only the resource name is required of its message.
// Lookups must still answer after the failure, with the key itself.
TEST_F(Tables, AMissingOrBrokenTableStopsTheStartNamingTheResourceAndLabelsShowTheirKeys) {
    const struct {
        std::optional<std::string> json;
        std::vector<std::string> mentions;
    } cases[] = {
        {std::nullopt, {"not found"}},
        {"[{\"Key\": \"a\"", {}},
        {"{\"Key\": \"a\"}", {"array"}},
        {"[{\"Key\": \"a\", \"English\": 5}]", {"row 0", "English"}},
    };
    for (const auto& c : cases) {
        // A fresh host for each case keeps the previous case's fatal error from satisfying the
        // check below.
        MakeHost();
        auto& l = Load(c.json);
        ASSERT_TRUE(host->HasFatalError());
        EXPECT_THAT(host->FatalError(), HasSubstr("Localizations/Localization"));
        for (const auto& m : c.mentions) EXPECT_THAT(host->FatalError(), HasSubstr(m));
        EXPECT_EQ(l.GetTranslate("a"), "a");
    }
}

// Every text the game asks for is in the shipped table, in every language column.
TEST(LocalizationTable, HoldsEveryRoomAndEquipmentTextInAllNineColumns) {
    // A missing or malformed file makes parse throw, which fails the test instead of passing with
    // no rows.
    const auto read = [](const std::string& _path) {
        std::ifstream in(std::string(TS_DATA_DIR) + "/Resources/" + _path);
        return nlohmann::json::parse(in);
    };
    // emplace keeps the first row of a repeated key, the same rule the controller follows, so the
    // row checked is the one players see.
    std::map<std::string, nlohmann::json> rows;
    for (const auto& row : read("Localizations/Localization.json")) rows.emplace(row.at("Key"), row);

    std::vector<std::string> keys = {"Buy", "Upgrade", "BuyRoomTitle", "BuyRoomButton", "Settings",
                                     "SettingsLanguage", "SettingsSound", "SettingsMusic", "SettingsOn", "SettingsOff",
                                     "AdSponsored", "AdRewardedTitle", "AdWatching", "AdRewarded", "BuyAmountMax"};
    // Six rooms with two parts each give twelve keys, such as gym_name and gym_desc. The spelling
    // must match the table letter for letter, "bedroon" included.
    for (const char* room : {"casting", "interview", "bedroon", "gym", "cafeteria", "dancehall"})
        for (const char* part : {"_name", "_desc"}) keys.push_back(room + std::string(part));
    for (const auto& equipment : read("Rooms/Room_Equipment.json"))
        for (const char* part : {"_name", "_desc"}) keys.push_back(equipment.at("id").get<std::string>() + part);
    for (int step = 1; step <= 13; ++step) keys.push_back("#tutor_step_V2_" + std::to_string(step));
    // And every key the studio scene names: translated labels and the boosters' texts.
    std::ifstream scene(std::string(TS_DATA_DIR) + "/Scenes/Studio.json");
    // The walker calls itself for children, which needs a named std::function, since a lambda held
    // by auto cannot refer to itself in its own initializer. Absent lists count as empty, but a
    // TranslateMe without _key or a Booster without a label field throws and fails the test.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& _object) {
        for (const auto& c : _object.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "TranslateMe") keys.push_back(c.at("_key"));
            if (c.value("type", "") == "Booster")
                for (const char* field : {"NameLabel", "DescLabel"}) keys.push_back(c.at(field));
        }
        for (const auto& child : _object.value("children", nlohmann::json::array())) walk(child);
    };
    const auto studio = nlohmann::json::parse(scene);
    for (const auto& o : studio.at("objects")) walk(o);
    // Templates are walked as well, because their labels appear only once something is spawned
    // from them; a scene may have none.
    for (const auto& t : studio.value("templates", nlohmann::json::array())) walk(t);

    for (const auto& key : keys) {
        const auto row = rows.find(key);
        // This one is an ASSERT because the checks below dereference the row. The column checks
        // are EXPECTs, so one run lists every gap of a key; an absent column reads as empty and
        // fails in the same way.
        ASSERT_NE(row, rows.end()) << key;
        for (const char* column :
             {"English", "Russian", "German", "French", "Spanish", "Chinese", "Korean", "Japanese", "Portuguese"})
            EXPECT_FALSE(row->second.value(column, "").empty()) << key << " has no " << column << " text";
        // Languages written in a script of their own never read like the English text: a row copied
        // across untranslated shows up here.
        for (const char* column : {"Russian", "Chinese", "Korean", "Japanese"})
            EXPECT_NE(row->second.value(column, ""), row->second.value("English", "")) << key << " in " << column;
    }
}

} // namespace

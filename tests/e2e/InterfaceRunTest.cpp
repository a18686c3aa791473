// The studio's interface on the shipped scene, played headless through scripted taps: buying a room and
// its equipment through the windows, and the language chosen on the first start.
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/storage/PreferenceStore.h"
#include "engine/text/Format.h"
#include "RunFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// The shipped tables the interface reads its texts and prices from.
struct Tables {
    json texts = ReadJson(fs::path(TS_DATA_DIR) / "Resources/Localizations/Localization.json");
    json equipment = ReadJson(fs::path(TS_DATA_DIR) / "Resources/Rooms/Room_Equipment.json");
    json casting = ReadJson(fs::path(TS_DATA_DIR) / "Resources/Rooms/Casting.json");

    std::string Text(const std::string& key, const std::string& column) const {
        for (const auto& row : texts)
            if (row.at("Key") == key) return row.at(column);
        ADD_FAILURE() << "no text for " << key;
        return {};
    }
    double Price(const std::string& id, int level) const {
        for (const auto& row : equipment)
            if (row.at("id") == id) return row.at("price").at(static_cast<std::size_t>(level));
        ADD_FAILURE() << "no row for " << id;
        return 0;
    }
};

// Whole numbers as the game prints prices ("300"), and the top panel's short form below a million.
std::string Whole(double v) { return std::to_string(static_cast<long long>(v)); }
std::string Short(double v) {
    char text[32];
    if (v < 1000) std::snprintf(text, sizeof text, "%.0f", v);
    else std::snprintf(text, sizeof text, "%.2fK", v / 1000);
    return text;
}
// German writes a decimal comma.
std::string ShortDe(double v) {
    std::string text = Short(v);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

class InterfaceRun : public test::RunFolder {
protected:
    // The tutorial is over in this save, so the taps reach the studio itself.
    void TutorialDone(const std::string& save) const {
        auto prefs = engine::PreferenceStore::Open(Path(save), nullptr);
        prefs.SetInt("TutorComplete", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    // Runs the game on a save with the device's locale set to `lang` alone (or with LANGUAGE as well,
    // given as "LANGUAGE=zh_Hans_CN LANG=en_US.UTF-8"), and gives its dump.
    json Run(const std::string& lang, const std::string& save, const std::string& args) const {
        const std::string locale = lang.find('=') == std::string::npos ? "LANG=" + lang : lang;
        const std::string cmd = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE " + locale + " " + TS_GAME_BINARY +
                                " --headless --save " + Path(save) + " --log " + Path("game.log") +
                                " --dump-state " + Path("dump.json") + " " + args + " 2>" + Path("err.txt");
        fs::remove(dir / "dump.json");
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << Read("err.txt");
        return fs::exists(dir / "dump.json") ? ReadJson(dir / "dump.json") : json::object();
    }

    static std::string Label(const json& dump, const std::string& path) {
        for (const auto& l : dump.at("labels"))
            if (l.at("path") == path) return l.at("text");
        ADD_FAILURE() << "no label " << path;
        return {};
    }
    static const json& Window(const json& dump, const std::string& path) {
        for (const auto& w : dump.at("windows"))
            if (w.at("path") == path) return w;
        static const json none = json::object();
        ADD_FAILURE() << "no window " << path;
        return none;
    }
    static const json& Room(const json& dump, const std::string& type) {
        for (const auto& r : dump.at("rooms"))
            if (r.at("type") == type) return r;
        static const json none = json::object();
        ADD_FAILURE() << "no room " << type;
        return none;
    }
    static const json& Piece(const json& dump, const std::string& id) {
        for (const auto& e : dump.at("equipment"))
            if (e.at("id") == id) return e;
        static const json none = json::object();
        ADD_FAILURE() << "no equipment " << id;
        return none;
    }
    static bool Shown(const json& window) { return window.value("shown", false); }

    Tables tables;
};

// The casting room, bought and equipped through its windows, one dump per step. Taps on paths land at the
// centre of a button or on a room's position in the view; the spotlight's entry is tapped at its screen
// point: the second entry of the list, 16 + 188 + 88 units from the list's left edge (30) and at the
// list's middle height, 655.82 units up with the window open.
TEST_F(InterfaceRun, ALockedRoomIsBoughtAndEquippedThroughItsWindowsStepByStep) {
    struct Screen {
        const char* size;
        const char* entry;    // the spotlight's entry
        const char* outside;  // above the open room window, on its close zone
    };
    for (const auto& [size, entry, outside] :
         {Screen{"1080x1920", "322 656", "540 1400"}, Screen{"540x960", "161 328", "270 700"}}) {
        SCOPED_TRACE(size);
        const std::string script = "5 key 2\n"                                    // 1000 + 10000 money
                                   "30 tap @Studio/Rooms/Casting\n"
                                   "60 tap @Canvas/BuyRoomWindow/Buy\n"
                                   "100 tap @Studio/Rooms/Casting\n"
                                   "140 tap @Canvas/RoomWindow/Equipment/Buy\n"
                                   "200 tap " + std::string(entry) + "\n"
                                   "240 tap @Canvas/RoomWindow/Equipment/Buy\n"
                                   "280 tap " + std::string(outside) + "\n";
        Write("taps.txt", script);
        const std::string save = std::string("save-") + size + ".db";
        TutorialDone(save);
        auto step = [&](int frames) {
            fs::copy_file(dir / save, dir / "step.db", fs::copy_options::overwrite_existing);
            return Run("de_DE.UTF-8", "step.db",
                       "--size " + std::string(size) + " --frames " + std::to_string(frames) + " --input " +
                           Path("taps.txt"));
        };
        const auto de = [&](const std::string& key) { return tables.Text(key, "German"); };
        const double roomPrice = tables.casting.at(0).at("cost");
        const double start = 11000;

        // The locked room offers itself for its first row's price.
        json dump = step(58);
        EXPECT_EQ(Room(dump, "casting")["purchased"], false);
        EXPECT_TRUE(Shown(Window(dump, "Canvas/BuyRoomWindow")));
        EXPECT_FALSE(Shown(Window(dump, "Canvas/RoomWindow")));
        EXPECT_EQ(Label(dump, "Canvas/BuyRoomWindow/Buy/Label"), engine::Format(de("BuyRoomButton"), ShortDe(roomPrice)));
        EXPECT_EQ(dump["wallet"]["money"], start);

        // Its button buys it and the window slides away.
        dump = step(98);
        EXPECT_EQ(Room(dump, "casting")["purchased"], true);
        EXPECT_FALSE(Shown(Window(dump, "Canvas/BuyRoomWindow")));
        EXPECT_EQ(dump["wallet"]["money"], start - roomPrice);
        EXPECT_EQ(Label(dump, "Canvas/TopPanel/Money/Value"), ShortDe(start - roomPrice));
        // The world's day and concert readiness write into the interface's labels.
        EXPECT_EQ(Label(dump, "Canvas/Concert/Value"), dump["day"]["concert"]);
        EXPECT_EQ(Label(dump, "Canvas/Day/Task"), de("Start Day"));
        EXPECT_FALSE(Label(dump, "Canvas/Day/Timer").empty());

        // Tapped again, the bought room opens its window with the podium's entry selected.
        dump = step(138);
        const auto& window = Window(dump, "Canvas/RoomWindow");
        EXPECT_TRUE(Shown(window));
        EXPECT_FLOAT_EQ(window["anchored_position"][1].get<float>(), 1195.82f);
        EXPECT_EQ(window["selected"], "podium");
        EXPECT_EQ(Label(dump, "Canvas/RoomWindow/Name"), de("casting_name"));
        EXPECT_EQ(Label(dump, "Canvas/RoomWindow/Equipment/Name"), de("podium_name"));
        EXPECT_EQ(Label(dump, "Canvas/RoomWindow/Upgrade/Price"), ShortDe(roomPrice));
        const bool podiumOwned = Piece(dump, "podium")["purchased"];
        const int podiumLevel = Piece(dump, "podium")["level"];
        const double podiumPrice = tables.Price("podium", podiumLevel);
        EXPECT_EQ(Label(dump, "Canvas/RoomWindow/Equipment/Price"), ShortDe(podiumPrice));
        EXPECT_EQ(Label(dump, "Canvas/RoomWindow/Equipment/Buy/Label"), de(podiumOwned ? "Upgrade" : "Buy"));

        // Its buy button pays the price; the panel then offers the next level.
        dump = step(178);
        const double afterPodium = start - roomPrice - podiumPrice;
        EXPECT_EQ(dump["wallet"]["money"], afterPodium);
        EXPECT_EQ(Piece(dump, "podium")["purchased"], true);
        EXPECT_EQ(Piece(dump, "podium")["level"], podiumOwned ? podiumLevel + 1 : podiumLevel);
        EXPECT_EQ(Label(dump, "Canvas/RoomWindow/Equipment/Buy/Label"), de("Upgrade"));
        EXPECT_EQ(Label(dump, "Canvas/RoomWindow/Equipment/Price"),
                  ShortDe(tables.Price("podium", Piece(dump, "podium")["level"])));
        EXPECT_EQ(Label(dump, "Canvas/TopPanel/Money/Value"), ShortDe(afterPodium));

        // A tap on the spotlight's entry, where the player sees it, selects it.
        dump = step(238);
        EXPECT_EQ(Window(dump, "Canvas/RoomWindow")["selected"], "spotlight");
        EXPECT_EQ(Piece(dump, "spotlight")["purchased"], false);
        EXPECT_EQ(Label(dump, "Canvas/RoomWindow/Equipment/Name"), de("spotlight_name"));
        EXPECT_EQ(Label(dump, "Canvas/RoomWindow/Equipment/Buy/Label"), de("Buy"));
        EXPECT_EQ(Label(dump, "Canvas/RoomWindow/Equipment/Price"), ShortDe(tables.Price("spotlight", 0)));

        // And the buy button buys it at its first price.
        dump = step(278);
        EXPECT_EQ(Piece(dump, "spotlight")["purchased"], true);
        EXPECT_EQ(dump["wallet"]["money"], afterPodium - tables.Price("spotlight", 0));
        EXPECT_EQ(Label(dump, "Canvas/RoomWindow/Equipment/Buy/Label"), de("Upgrade"));
        EXPECT_EQ(Label(dump, "Canvas/TopPanel/Money/Value"), ShortDe(afterPodium - tables.Price("spotlight", 0)));

        // A tap beside the window closes it.
        dump = step(320);
        EXPECT_FALSE(Shown(Window(dump, "Canvas/RoomWindow")));
        EXPECT_FLOAT_EQ(Window(dump, "Canvas/RoomWindow")["anchored_position"][1].get<float>(), -60.f);
    }
}

// Five quick taps on the star open the cheat panel, whose buttons add money and audience.
TEST_F(InterfaceRun, FiveQuickTapsOnTheStarOpenTheCheatPanel) {
    Write("taps.txt", "10 tap @Canvas/TopPanel/CheatButton\n14 tap @Canvas/TopPanel/CheatButton\n"
                      "18 tap @Canvas/TopPanel/CheatButton\n22 tap @Canvas/TopPanel/CheatButton\n"
                      "26 tap @Canvas/TopPanel/CheatButton\n40 tap @Canvas/Cheat/Panel/AddMoney\n"
                      "50 tap @Canvas/Cheat/Panel/AddAudience\n"
                      // Closed once the second of counting is over (before, the count opens it again).
                      "90 tap @Canvas/Cheat/Panel/Close\n100 tap 540 1160\n");  // where the money button was
    TutorialDone("save.db");
    const json dump = Run("en_GB.UTF-8", "save.db", "--frames 45 --input " + Path("taps.txt"));
    EXPECT_EQ(dump["wallet"]["money"], 2000.0);
    EXPECT_EQ(Label(dump, "Canvas/Cheat/Panel/AddMoney/Label"), tables.Text("CheatAddMoney", "English"));
    const json later = Run("en_GB.UTF-8", "save.db", "--frames 65 --input " + Path("taps.txt"));
    EXPECT_EQ(later["wallet"]["money"], 3000.0);
    EXPECT_EQ(later["wallet"]["audience"], 1000.0);
    // Closed, its buttons are gone: a tap where one was adds nothing.
    EXPECT_EQ(Run("en_GB.UTF-8", "save.db", "--frames 110 --input " + Path("taps.txt"))["wallet"]["money"], 4000.0);
}

// The first start takes the device's language and stores it; later starts keep the stored one. The
// casting room, locked, is tapped so that its window shows a text that differs from its key.
TEST_F(InterfaceRun, TheFirstStartStoresTheDevicesLanguageAndLaterStartsKeepIt) {
    Write("tap.txt", "20 tap @Studio/Rooms/Casting\n");
    const std::string price = Whole(tables.casting.at(0).at("cost"));
    struct Case {
        const char* lang;
        int stored;
        const char* column;
    };
    int runs = 0;
    for (const Case& c : {Case{"uk_UA.UTF-8", 1, "Russian"}, Case{"fr_FR.UTF-8", 8, "French"},
                          Case{"de_DE.UTF-8", 7, "German"}, Case{"zh_CN.UTF-8", 4, "Chinese"},
                          Case{"LANGUAGE=zh_Hans_CN LANG=en_US.UTF-8", 4, "Chinese"}}) {
        SCOPED_TRACE(c.lang);
        const std::string save = "save-" + std::to_string(runs++) + ".db";
        TutorialDone(save);
        const auto texts = [&](const json& dump) {
            EXPECT_EQ(dump["language"], c.stored);
            EXPECT_EQ(Label(dump, "Canvas/BuyRoomWindow/Buy/Label"),
                      engine::Format(tables.Text("BuyRoomButton", c.column), price));
            EXPECT_EQ(Label(dump, "Canvas/Concert/Title"), tables.Text("Concert", c.column));
        };
        texts(Run(c.lang, save, "--frames 50 --input " + Path("tap.txt")));
        // The device now says Japanese; the stored language stays.
        texts(Run("ja_JP.UTF-8", save, "--frames 50 --input " + Path("tap.txt")));
    }
    EXPECT_NE(tables.Text("BuyRoomButton", "Russian"), tables.Text("BuyRoomButton", "English"));
}

// Through the gear of the top panel: French and the sound effects off, on screen at once and after a
// restart on a device that says English.
TEST_F(InterfaceRun, FrenchAndSoundOffChosenInTheSettingsWindowStayAfterARestart) {
    Write("settings.txt", "10 tap @Canvas/TopPanel/Settings\n30 tap @Canvas/SettingsWindow/Languages/fr\n"
                          "40 tap @Canvas/SettingsWindow/Sound\n");
    TutorialDone("save.db");
    const auto french = [&](const json& dump) {
        EXPECT_EQ(dump["language"], 8);
        EXPECT_EQ(dump["settings"]["language"], 8);
        EXPECT_EQ(dump["settings"]["sound"], false);
        EXPECT_EQ(dump["settings"]["music"], true);
        EXPECT_EQ(Label(dump, "Canvas/Concert/Title"), tables.Text("Concert", "French"));
        EXPECT_EQ(Label(dump, "Canvas/SettingsWindow/Title"), tables.Text("Settings", "French"));
    };
    const json chosen = Run("en_US.UTF-8", "save.db", "--frames 60 --input " + Path("settings.txt"));
    french(chosen);
    EXPECT_TRUE(Shown(Window(chosen, "Canvas/SettingsWindow")));
    const json later = Run("en_US.UTF-8", "save.db", "--frames 5");
    french(later);
    EXPECT_FALSE(Shown(Window(later, "Canvas/SettingsWindow")));
}

} // namespace

// The settings window of the shipped studio: the gear opens it, a language entry switches every text on
// screen at once (fonts included), and the switches for sound and music survive a restart.
#include <fstream>
#include <map>
#include <sstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "engine/ui/Text.h"
#include "game/economy/GameController.h"
#include "game/localization/LocalizationController.h"
#include "game/localization/TranslateMe.h"
#include "game/schedule/ScheduleDayController.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/SoundController.h"
#include "support/GameFixture.h"

namespace {

using game::LocalizationController;
using Language = LocalizationController::LocalLanguage;

std::string ReadData(const std::string& _path) {
    std::ifstream in(std::string(TS_DATA_DIR) + "/" + _path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped table: key → column → text.
std::map<std::string, nlohmann::json> Texts() {
    std::map<std::string, nlohmann::json> rows;
    for (const auto& row : nlohmann::json::parse(ReadData("Resources/Localizations/Localization.json")))
        rows.emplace(row.at("Key"), row);
    return rows;
}

class Settings : public test::GameFixture {
protected:
    void Load() {
        prefs.SetInt("TutorComplete", 1);
        LoadScene(ReadData("Scenes/Studio.json"));
        Seconds(0.5);
    }
    void Tap(const std::string& _path) {
        TapScreen(ScreenPointOf(_path));
        Seconds(0.4);  // the window slides
    }
    std::string Label(const std::string& _path) const {
        const auto* o = host->scene.Find(_path);
        EXPECT_NE(o, nullptr) << _path;
        const auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : std::string();
    }
    game::SettingsWindow& Window() const {
        return *host->scene.Find("Canvas/SettingsWindow")->GetComponent<game::SettingsWindow>();
    }
};

TEST_F(Settings, EachLanguageRetranslatesEveryLabelAtOnceWithItsFont) {
    Load();
    Tap("Canvas/TopPanel/Settings");
    ASSERT_TRUE(Window().IsShown());
    const auto texts = Texts();
    const struct {
        const char* code;
        const char* column;
        const char* title;  // the window's own title, one label each
        bool cjk;           // the label takes the language's face of the CJK collection
        const char* money;  // 1500 in the top panel: the language's decimal mark, the same suffix
    } cases[] = {
        {"ru", "Russian", "Настройки", false, "1,50K"},      {"es", "Spanish", "Ajustes", false, "1,50K"},
        {"pt", "Portuguese", "Configurações", false, "1,50K"}, {"zh", "Chinese", "设置", true, "1.50K"},
        {"ja", "Japanese", "設定", true, "1.50K"},          {"ko", "Korean", "설정", true, "1.50K"},
        {"de", "German", "Einstellungen", false, "1,50K"}, {"fr", "French", "Paramètres", false, "1,50K"},
        {"en", "English", "Settings", false, "1.50K"},
    };
    game::GameController::Instance->CurrentCountMoney = 1500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Tap("Canvas/SettingsWindow/Languages/" + std::string(c.code));
        EXPECT_EQ(LocalizationController::CodeOf(LocalizationController::Instance->CurrentLanguage()), c.code);
        EXPECT_EQ(Label("Canvas/SettingsWindow/Title"), c.title);
        // Every translated label of the studio on screen, not only the window's (hidden ones write their
        // text when they first show).
        int checked = 0;
        for (const game::TranslateMe* t : host->scene.FindComponents<game::TranslateMe>()) {
            const auto* label = t->gameObject()->GetComponent<engine::Text>();
            if (!label || !t->gameObject()->ActiveInHierarchy()) continue;
            const std::string want = engine::Format(t->_format, texts.at(t->_key).value(c.column, ""));
            EXPECT_EQ(label->text, want) << t->gameObject()->Path();
            if (t->_changeFont) {
                EXPECT_EQ(label->font.find("NotoSansCJK") != std::string::npos, c.cjk) << t->gameObject()->Path();
            }
            ++checked;
        }
        EXPECT_GE(checked, 8);
        // Texts written by code follow too: the day's label and the switches' states.
        EXPECT_EQ(Label("Canvas/Day/Task"), texts.at("Start Day").value(c.column, ""));
        EXPECT_EQ(Label("Canvas/SettingsWindow/Sound/State"), texts.at("SettingsOn").value(c.column, ""));
        EXPECT_EQ(Label("Canvas/TopPanel/Money/Value"), c.money);
    }
}

TEST_F(Settings, FrenchAndSoundOffSurviveARestartAndSilenceTheEffects) {
    Load();
    Tap("Canvas/TopPanel/Settings");
    Tap("Canvas/SettingsWindow/Languages/fr");
    Tap("Canvas/SettingsWindow/Sound");
    Tap("Canvas/SettingsWindow/Music");
    EXPECT_EQ(Label("Canvas/SettingsWindow/Sound/State"), "Désactivé");
    Tap("Canvas/SettingsWindow/Close");
    EXPECT_FALSE(Window().IsShown());

    Restart(ReadData("Scenes/Studio.json"));
    Seconds(0.5);
    EXPECT_EQ(prefs.GetInt("CurrentLanguage"), 8);
    auto* sound = game::SoundController::Instance.get();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->SoundOn());
    EXPECT_FALSE(sound->MusicOn());
    EXPECT_EQ(Label("Canvas/Concert/Title"), Texts().at("Concert").value("French", ""));
    const std::size_t before = host->audio.Silent()->TotalPlays();
    sound->Play(game::SoundType::Buy);
    EXPECT_EQ(host->audio.Silent()->TotalPlays(), before) << "sound effects are off";

    // And back on: the click of the switch is the first sound heard.
    Tap("Canvas/TopPanel/Settings");
    Tap("Canvas/SettingsWindow/Sound");
    EXPECT_TRUE(sound->SoundOn());
    ASSERT_GT(host->audio.Silent()->TotalPlays(), before);
    EXPECT_EQ(host->audio.Silent()->Plays().back().clip, "UiClick");
}

} // namespace

#pragma once
// The settings: the language, the sound effects and the music switches. Opened from the gear of the
// top panel; the languages are LanguageOption entries inside it.
#include "game/ui/TextLabel.h"
#include "game/ui/Window.h"

namespace game {

class SettingsWindow : public Window {
public:
    // Designer values: the labels that say whether each switch is on.
    TextLabel SoundStateLabel;
    TextLabel MusicStateLabel;

    void ShowWindow() override;
    void CloseWindow() override;
    void ToggleSound();
    void ToggleMusic();
    void Retranslate() override { RefreshUI(); }
    void RefreshUI();

    void Start() override;

    static void DescribeFields(engine::Fields<SettingsWindow>& f);
    static void CheckFields(const SettingsWindow& self, engine::FieldCheck& check);
};

} // namespace game

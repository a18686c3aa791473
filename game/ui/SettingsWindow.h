#pragma once
// The settings: the language, the sound effects and the music switches, a reset behind a confirmation,
// and export and import of the save (through the SaveKeeper on the same object). Opened from the gear of
// the top panel; the languages are LanguageOption entries inside it.
#include "engine/core/GameObject.h"
#include "game/ui/TextLabel.h"
#include "game/ui/Window.h"

namespace game {

class SettingsWindow : public Window {
public:
    // Designer values: the labels that say whether each switch is on.
    TextLabel SoundStateLabel;
    TextLabel MusicStateLabel;
    TextLabel StatusLabel;                     // what the last export, import or reset said
    engine::GameObject* ResetConfirm = nullptr;  // the question before a reset, hidden until asked

    SettingsWindow() : Window(Slide{.openSound = true}) {}

    void ShowWindow() override;
    void ToggleSound();
    void ToggleMusic();
    void AskReset();
    void ConfirmReset();
    void CancelReset();
    void ExportSave();
    // The newest export beside the save.
    void ImportSave();
    void Retranslate() override { RefreshUI(); }
    void RefreshUI();

    void Start() override;

    static void DescribeFields(engine::Fields<SettingsWindow>& f);
    static void CheckFields(const SettingsWindow& self, engine::FieldCheck& check);
};

} // namespace game

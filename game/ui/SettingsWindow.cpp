/*
 * Carries out the settings window's controls and keeps its labels in step with them. The sound and
 * music states live in SoundController, and the save work is done by the SaveKeeper on the same
 * object; this window holds no copy of either. Each toggle therefore changes the controller first
 * and then calls RefreshUI, which reads the state back.
 */
#include "game/ui/SettingsWindow.h"

#include "game/config/CheckedTables.h"
#include "game/save/SaveKeeper.h"
#include "game/ui/FeedbackRequests.h"
#include "game/ui/SoundController.h"

namespace game {

namespace {

std::string SwitchText(bool _on) { return Translate(_on ? "SettingsOn" : "SettingsOff"); }

} // namespace

void SettingsWindow::DescribeFields(engine::Fields<SettingsWindow>& f) {
    DescribeWindowFields(f);
    AddLabel(f, "SoundStateLabel", &SettingsWindow::SoundStateLabel);
    AddLabel(f, "MusicStateLabel", &SettingsWindow::MusicStateLabel);
    AddLabel(f, "StatusLabel", &SettingsWindow::StatusLabel);
    f.Add("ResetConfirm", &SettingsWindow::ResetConfirm)
        .Method("ToggleSound", &SettingsWindow::ToggleSound)
        .Method("ToggleMusic", &SettingsWindow::ToggleMusic)
        .Method("AskReset", &SettingsWindow::AskReset)
        .Method("ConfirmReset", &SettingsWindow::ConfirmReset)
        .Method("CancelReset", &SettingsWindow::CancelReset)
        .Method("ExportSave", &SettingsWindow::ExportSave)
        .Method("ImportSave", &SettingsWindow::ImportSave);
}

void SettingsWindow::CheckFields(const SettingsWindow&, engine::FieldCheck& check) {
    // SwitchText picks between these two keys at run time, so a key changed there must be changed
    // here too.
    if (const auto* tables = check.Data<CheckedTables>())
        for (const char* key : {"SettingsOn", "SettingsOff"}) tables->NeedsTranslation(check, "", key);
}

void SettingsWindow::Start() {
    Window::Start();
    if (ResetConfirm) ResetConfirm->SetActive(false);
    RefreshUI();
}

void SettingsWindow::AskReset() {
    if (ResetConfirm) ResetConfirm->SetActive(true);
    SoundRequests::Request(SoundType::UiClick);
}

void SettingsWindow::CancelReset() {
    if (ResetConfirm) ResetConfirm->SetActive(false);
}

// The question is hidden first, so it closes even when there is no SaveKeeper to do the reset.
void SettingsWindow::ConfirmReset() {
    if (ResetConfirm) ResetConfirm->SetActive(false);
    if (auto* keeper = gameObject()->GetComponent<SaveKeeper>()) keeper->ResetProgress();
}

void SettingsWindow::ExportSave() {
    auto* keeper = gameObject()->GetComponent<SaveKeeper>();
    if (!keeper) return;
    keeper->ExportSave();
    StatusLabel.Set(keeper->LastMessage);
}

void SettingsWindow::ImportSave() {
    auto* keeper = gameObject()->GetComponent<SaveKeeper>();
    if (!keeper) return;
    const std::string file = keeper->NewestExport();
    // The label is written only when there is no export or the import fails; a successful import
    // sets nothing here.
    if (file.empty()) StatusLabel.Set(Translate("SaveNoExport"));
    else if (!keeper->ImportSave(file)) StatusLabel.Set(keeper->LastMessage);
}

void SettingsWindow::ShowWindow() {
    RefreshUI();
    Window::ShowWindow();
}

void SettingsWindow::ToggleSound() {
    auto* sound = SoundController::Instance.get();
    if (!sound) return;
    // SetVolume takes the mute state, so passing the current on state flips the switch: on passes
    // true and mutes, off passes false and unmutes.
    sound->SetVolume(sound->SoundOn());
    // The click says the effects came back; going silent says nothing.
    SoundRequests::Request(SoundType::UiClick);
    RefreshUI();
}

void SettingsWindow::ToggleMusic() {
    auto* sound = SoundController::Instance.get();
    if (!sound) return;
    sound->MuteMusick();
    SoundRequests::Request(SoundType::UiClick);
    RefreshUI();
}

void SettingsWindow::RefreshUI() {
    const auto* sound = SoundController::Instance.get();
    // Without a sound controller both switches read as on, the same as its defaults when nothing
    // is saved.
    SoundStateLabel.Set(SwitchText(!sound || sound->SoundOn()));
    MusicStateLabel.Set(SwitchText(!sound || sound->MusicOn()));
}

} // namespace game

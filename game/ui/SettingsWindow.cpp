#include "game/ui/SettingsWindow.h"

#include "game/config/CheckedTables.h"
#include "game/ui/FeedbackRequests.h"
#include "game/ui/SoundController.h"
#include "game/ui/WindowsController.h"

namespace game {

namespace {

constexpr float kShownY = 0.f;
constexpr float kHiddenY = -2000.f;
constexpr float kShowSeconds = 0.2f;
constexpr float kHideSeconds = 0.1f;
constexpr double kCloseDelaySeconds = 0.1;

std::string SwitchText(bool _on) { return Translate(_on ? "SettingsOn" : "SettingsOff"); }

} // namespace

void SettingsWindow::DescribeFields(engine::Fields<SettingsWindow>& f) {
    DescribeWindowFields(f);
    AddLabel(f, "SoundStateLabel", &SettingsWindow::SoundStateLabel);
    AddLabel(f, "MusicStateLabel", &SettingsWindow::MusicStateLabel);
    f.Method("ToggleSound", &SettingsWindow::ToggleSound).Method("ToggleMusic", &SettingsWindow::ToggleMusic);
}

void SettingsWindow::CheckFields(const SettingsWindow&, engine::FieldCheck& check) {
    if (const auto* tables = check.Data<CheckedTables>())
        for (const char* key : {"SettingsOn", "SettingsOff"}) tables->NeedsTranslation(check, "", key);
}

void SettingsWindow::Start() {
    Window::Start();
    RefreshUI();
}

void SettingsWindow::ShowWindow() {
    shown_ = true;
    RefreshUI();
    SlideTo(kShownY, kShowSeconds);
    // Taps on the studio behind it must not open rooms.
    if (WindowsController::Instance) WindowsController::Instance->WindowActive = true;
    SoundRequests::Request(SoundType::WindowOpen);
}

void SettingsWindow::CloseWindow() {
    shown_ = false;
    SlideTo(kHiddenY, kHideSeconds);
    Invoke(&Window::InvokeClose, kCloseDelaySeconds);
}

void SettingsWindow::ToggleSound() {
    auto* sound = SoundController::Instance.get();
    if (!sound) return;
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
    SoundStateLabel.Set(SwitchText(!sound || sound->SoundOn()));
    MusicStateLabel.Set(SwitchText(!sound || sound->MusicOn()));
}

} // namespace game

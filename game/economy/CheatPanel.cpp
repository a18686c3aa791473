/*
 * Counts taps and shows a panel when enough come within a time window; the panel's actions add a
 * fixed amount of money or audience through GameController. A tap only raises a counter, and
 * Update reads it each frame to open the panel and to run the window's clock.
 */
#include "game/economy/CheatPanel.h"

#include "engine/core/Time.h"
#include "game/economy/GameController.h"

namespace game {

namespace {
constexpr int kTapsToOpen = 5;
constexpr double kCheatAmount = 1000;
} // namespace

void CheatPanel::AddButtonClick() { CountButtonClick += 1; }

void CheatPanel::AddMoney() {
    if (GameController::Instance) GameController::Instance->AddMoney(kCheatAmount);
}

void CheatPanel::AddAudience() {
    if (GameController::Instance) GameController::Instance->AddAudience(kCheatAmount);
}

void CheatPanel::Close() {
    if (CheatPanelObject) CheatPanelObject->SetActive(false);
}

void CheatPanel::Start() {
    if (!CheatPanelObject) Log(gameObject()->Path() + ": CheatPanel has no CheatPanelObject; five taps open nothing");
    // Hides the panel at the start, even if the scene left it active.
    Close();
}

// The window opens with the first tap; when it has passed, counting starts again, panel open or not.
void CheatPanel::Update() {
    // Tested before the clock advances: otherwise a fifth tap in the window's last frame would be
    // cleared by the reset unseen.
    if (CountButtonClick >= kTapsToOpen && CurClickTime < MaxClickTime && CheatPanelObject)
        CheatPanelObject->SetActive(true);
    if (CountButtonClick >= 1) {
        CurClickTime += time().deltaTime;
        if (CurClickTime >= MaxClickTime) {
            CountButtonClick = 0;
            CurClickTime = 0.f;
        }
    }
}

void CheatPanel::DescribeFields(engine::Fields<CheatPanel>& f) {
    f.Add("CheatPanelObject", &CheatPanel::CheatPanelObject)
        .Add("MaxClickTime", &CheatPanel::MaxClickTime)
        .Method("AddButtonClick", &CheatPanel::AddButtonClick)
        .Method("AddMoney", &CheatPanel::AddMoney)
        .Method("AddAudience", &CheatPanel::AddAudience)
        .Method("Close", &CheatPanel::Close);
}

} // namespace game

#include "game/schedule/ConcertController.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/text/NumericText.h"
#include "game/economy/GameController.h"
#include "game/rooms/Equipment.h"

namespace game {

namespace {
constexpr double kRefreshSeconds = 1.0;
constexpr double kLowestShown = 1.0;
} // namespace

void ConcertController::DescribeFields(engine::Fields<ConcertController>& f) {
    AddLabel(f, "ProgressForReadyLabel", &ConcertController::ProgressForReadyLabel);
}

void ConcertController::Awake() {
    Instance.Claim(this, scene());
    StartRoutine(UpdateUI());
}

engine::Routine ConcertController::UpdateUI() {
    for (;;) {
        co_await engine::WaitForSeconds(kRefreshSeconds);
        Refresh();
    }
}

void ConcertController::Refresh() {
    CountAllWorkPlace = EquipmentController::Instance
                            ? static_cast<float>(EquipmentController::Instance->AllEquipments.size())
                            : 0.f;
    // With no equipment registered yet the equipment half is 0, not a division by zero.
    const float equipmentHalf = CountAllWorkPlace > 0 ? CountWorkPlacePurchasing / CountAllWorkPlace * 0.5f * 100.f : 0.f;
    const double audience = GameController::Instance ? GameController::Instance->CurrentCountAudience : 0.0;
    const double readiness =
        static_cast<double>(equipmentHalf) + audience / static_cast<double>(CountAudienceForReady) * 0.5 * 100.0;
    Log(engine::FormatGeneral(readiness, host().culture));
    ProgressForReadyLabelText = ReadinessText(readiness);
    ProgressForReadyLabel.Set(ProgressForReadyLabelText);
}

std::string ConcertController::ReadinessText(double _readiness) {
    if (!(_readiness >= kLowestShown)) return "1%";
    // Nearest whole number, halves away from zero, every digit written out and no group separators.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::round(_readiness));
    return std::string(digits) + "%";
}

void ConcertController::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    if (const auto* concert = scene.FindComponent<ConcertController>())
        dump["day"]["concert"] = concert->ProgressForReadyLabelText;
}

} // namespace game

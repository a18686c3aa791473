#include "game/schedule/ConcertController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Format.h"
#include "engine/text/NumericText.h"
#include "game/economy/GameController.h"
#include "game/rooms/Equipment.h"
#include "game/ui/FeedbackRequests.h"

namespace game {

namespace {
constexpr double kRefreshSeconds = 1.0;
constexpr double kLowestShown = 1.0;
constexpr const char* kFameKey = "Fame";
constexpr const char* kConcertsKey = "ConcertsHeld";
constexpr const char* kFameTextKey = "ConcertFame";
// Far beyond what a lifetime of play holds; a larger stored value is damage, not progress.
constexpr int kMostConcerts = 10000;
} // namespace

void ConcertController::DescribeFields(engine::Fields<ConcertController>& f) {
    AddLabel(f, "ProgressForReadyLabel", &ConcertController::ProgressForReadyLabel);
    AddLabel(f, "FameLabel", &ConcertController::FameLabel);
    f.Add("HoldButton", &ConcertController::HoldButton)
        .Add("ShowPanel", &ConcertController::ShowPanel)
        .Add("FirstAudienceTarget", &ConcertController::FirstAudienceTarget)
        .Add("TargetGrowth", &ConcertController::TargetGrowth)
        .Add("FameBonus", &ConcertController::FameBonus)
        .Add("ShowSeconds", &ConcertController::ShowSeconds)
        .Method("HoldConcert", &ConcertController::HoldConcert)
        .Method("SkipShow", &ConcertController::SkipShow);
}

void ConcertController::Awake() {
    Instance.Claim(this, scene());
    LoadPrefs();
    ApplyFame();
    StartRoutine(UpdateUI());
}

void ConcertController::Start() {
    // The wallet may come after this component in the scene.
    ApplyFame();
    ShowControls();
}

void ConcertController::LoadPrefs() {
    Fame = std::clamp(prefs().GetInt(kFameKey, 0), 0, kMostConcerts);
    ConcertsHeld = std::clamp(prefs().GetInt(kConcertsKey, 0), 0, kMostConcerts);
}

void ConcertController::SavePrefs() {
    prefs().SetInt(kFameKey, Fame);
    prefs().SetInt(kConcertsKey, ConcertsHeld);
    prefs().Flush();
}

void ConcertController::OnApplicationPause(bool _paused) {
    if (_paused) SavePrefs();
}

void ConcertController::OnApplicationQuit() { SavePrefs(); }

void ConcertController::ApplyFame() {
    if (GameController::Instance) GameController::Instance->IncomeMultiplier = IncomeMultiplier();
}

double ConcertController::AudienceTarget() const {
    return FirstAudienceTarget * std::pow(TargetGrowth, static_cast<double>(ConcertsHeld));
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
    const double target = AudienceTarget();
    Readiness = static_cast<double>(equipmentHalf) + (target > 0 ? audience / target * 0.5 * 100.0 : 0.0);
    if (Readiness != loggedReadiness_) {
        loggedReadiness_ = Readiness;
        Log("Concert readiness: " + engine::FormatGeneral(Readiness, host().culture) + " %");
    }
    ProgressForReadyLabelText = ReadinessText(Readiness);
    ProgressForReadyLabel.Set(ProgressForReadyLabelText);
    ShowControls();
}

void ConcertController::ShowControls() {
    if (HoldButton && HoldButton->ActiveSelf() != CanHold()) HoldButton->SetActive(CanHold());
    if (ShowPanel && ShowPanel->ActiveSelf() != Showing) ShowPanel->SetActive(Showing);
}

std::string ConcertController::ReadinessText(double _readiness) {
    if (!(_readiness >= kLowestShown)) return "1%";
    // Nearest whole number, halves away from zero, every digit written out and no group separators.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::round(_readiness));
    return std::string(digits) + "%";
}

void ConcertController::HoldConcert() {
    // The readiness of a second ago may be stale: the audience must be there now.
    Refresh();
    if (!CanHold() || !GameController::Instance) return;
    const double target = AudienceTarget();
    if (GameController::Instance->CurrentCountAudience < target) return;
    GameController::Instance->SubtractAudience(target);
    Fame += 1;
    ConcertsHeld += 1;
    ApplyFame();
    Log("Concert " + std::to_string(ConcertsHeld) + ": fame " + std::to_string(Fame) + ", audience spent " +
        engine::FormatGeneral(target, host().culture));
    const long bonus = std::lround((IncomeMultiplier() - 1.0) * 100.0);
    FameLabel.Set(engine::Format(Translate(kFameTextKey), Fame, bonus));
    Showing = true;
    skip_ = false;
    SoundRequests::Request(SoundType::Reward);
    StartRoutine(PlayShow());
    Refresh();
}

void ConcertController::SkipShow() {
    if (Showing) skip_ = true;
}

engine::Routine ConcertController::PlayShow() {
    const double ends = time().time + ShowSeconds;
    co_await engine::WaitUntil([this, ends] { return skip_ || time().time >= ends; });
    Showing = false;
    skip_ = false;
    Refresh();
}

void ConcertController::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    const auto* concert = scene.FindComponent<ConcertController>();
    if (!concert) {
        dump["concert"] = nullptr;
        return;
    }
    dump["day"]["concert"] = concert->ProgressForReadyLabelText;
    dump["concert"] = {{"readiness", concert->Readiness},
                       {"target", concert->AudienceTarget()},
                       {"fame", concert->Fame},
                       {"held", concert->ConcertsHeld},
                       {"showing", concert->Showing}};
}

} // namespace game

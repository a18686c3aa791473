/*
 * Works out how ready the studio is for a concert and runs the show once it is held. A routine
 * started in Awake refreshes the readiness; HoldConcert refreshes it again, spends the audience,
 * raises the fame and passes the new multiplier to the wallet. GatherTeam then fills gathered_,
 * and Update takes each member in it from the end of its work, by way of the stage, to a place of
 * its own and into the dance. PlayShow waits for the time or a skip, and ReleaseTeam sends the
 * members back and empties the list, so Update has nothing to do between shows.
 */
#include "game/schedule/ConcertController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/Animator.h"
#include "engine/camera/TouchCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/scene/SharedNames.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Format.h"
#include "engine/text/NumericText.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/people/HumanEmoji.h"
#include "game/rooms/Equipment.h"
#include "game/schedule/ScheduleDayController.h"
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
constexpr float kAtPlaceMetres = 0.5f;
// Near the stage a member takes the free place farthest from where it comes from, so that those who come
// later stop short of those already there instead of pushing through them.
constexpr float kClaimMetres = 4.f;
// Held up this long by those already standing, it takes the nearest free place instead.
constexpr double kStuckSeconds = 2.0;
// A member must come this much closer than its best so far to count as advancing, so jostling on
// the spot does not restart the stuck clock.
constexpr float kProgressMetres = 0.2f;
constexpr float kTurnSeconds = 0.5f;
constexpr int kCheerEmoji = 4;

// Its work round has begun (the piece holds it in place): it is finished, and paid, before the member
// leaves for the show.
bool AtWork(const Human& _member) {
    const Equipment* e = _member.SelectedEquipmentPlace;
    // Having selected a piece is not enough: the piece must also name this member as its speaker
    // and have a round in progress. A member still walking to its equipment can therefore be
    // called away.
    return !_member.StateNMA() || (e && e->CurrentSpeaker == &_member && e->InProgress);
}

// Height is left out, so a place on a raised stage counts as reached by its position on the floor
// plan.
float GroundDistance(const glm::vec3& _a, const glm::vec3& _b) { return glm::length(glm::vec2(_a.x - _b.x, _a.z - _b.z)); }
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
        .Add("Stage", &ConcertController::Stage)
        .Add("AllShowPlace", &ConcertController::AllShowPlace)
        .Method("HoldConcert", &ConcertController::HoldConcert)
        .Method("SkipShow", &ConcertController::SkipShow);
}

void ConcertController::Awake() {
    Instance.Claim(this, scene());
    // Must come before ApplyFame, which computes the multiplier from the loaded Fame.
    LoadPrefs();
    ApplyFame();
    StartRoutine(UpdateUI());
}

void ConcertController::Start() {
    // The wallet may come after this component in the scene.
    ApplyFame();
    // Sets the button and the panel right at once, rather than leaving them as the scene has them
    // until the first refresh a second later.
    ShowControls();
}

void ConcertController::LoadPrefs() {
    // A stored -5 becomes 0 and a stored 20000 becomes 10000.
    Fame = std::clamp(prefs().GetInt(kFameKey, 0), 0, kMostConcerts);
    ConcertsHeld = std::clamp(prefs().GetInt(kConcertsKey, 0), 0, kMostConcerts);
}

void ConcertController::SavePrefs() {
    prefs().SetInt(kFameKey, Fame);
    prefs().SetInt(kConcertsKey, ConcertsHeld);
    prefs().Flush();
}

// The save keeper pauses the host before it copies the save, and this is how the current fame gets
// into that copy.
void ConcertController::OnApplicationPause(bool _paused) {
    if (_paused) SavePrefs();
}

void ConcertController::OnApplicationQuit() { SavePrefs(); }

void ConcertController::ApplyFame() {
    if (GameController::Instance) GameController::Instance->IncomeMultiplier = IncomeMultiplier();
}

double ConcertController::AudienceTarget() const {
    // With the default values the targets run 100000, 300000, 900000 for 0, 1 and 2 concerts held.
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
    // The sum is not capped: everything bought and an audience of 150000 against 100000 give 50 +
    // 75 = 125. A target of zero adds nothing instead of dividing by zero.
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
    // SetActive is called only when the state differs. During a show CanHold is false, so the
    // button goes while the panel is up.
    if (HoldButton && HoldButton->ActiveSelf() != CanHold()) HoldButton->SetActive(CanHold());
    if (ShowPanel && ShowPanel->ActiveSelf() != Showing) ShowPanel->SetActive(Showing);
}

std::string ConcertController::ReadinessText(double _readiness) {
    // Written as a negation so that NaN, which fails every comparison, also ends here.
    if (!(_readiness >= kLowestShown)) return "1%";
    // Nearest whole number, halves away from zero, every digit written out and no group separators.
    char digits[400];
    // "%.0f" alone would print 2.5 as 2, since it takes halves to the even number; rounding first
    // gives 3. The largest double has 309 digits, so the buffer holds any finite value.
    std::snprintf(digits, sizeof digits, "%.0f", std::round(_readiness));
    return std::string(digits) + "%";
}

void ConcertController::HoldConcert() {
    // The readiness of a second ago may be stale: the audience must be there now.
    Refresh();
    if (!CanHold() || !GameController::Instance) return;
    // Taken before ConcertsHeld goes up, because the target depends on it; read afterwards it
    // would be the next concert's, three times as much with the default growth.
    const double target = AudienceTarget();
    if (GameController::Instance->CurrentCountAudience < target) return;
    GameController::Instance->SubtractAudience(target);
    Fame += 1;
    ConcertsHeld += 1;
    ApplyFame();
    Log("Concert " + std::to_string(ConcertsHeld) + ": fame " + std::to_string(Fame) + ", audience spent " +
        engine::FormatGeneral(target, host().culture));
    // At fame 3 and a bonus of 0.25 the multiplier is 1.75 and the label gets 75. Rounding keeps a
    // product just under a whole number from losing one.
    const long bonus = std::lround((IncomeMultiplier() - 1.0) * 100.0);
    FameLabel.Set(engine::Format(Translate(kFameTextKey), Fame, bonus));
    // Set before the closing Refresh, which shows the panel, and it makes CanHold refuse a second
    // press while the show runs.
    Showing = true;
    skip_ = false;
    SoundRequests::Request(SoundType::Cheer);
    GatherTeam();
    StartRoutine(PlayShow());
    Refresh();
}

void ConcertController::SkipShow() {
    // A press outside a show is dropped, so it cannot cut the next one short.
    if (Showing) skip_ = true;
}

engine::Routine ConcertController::PlayShow() {
    const double ends = time().time + ShowSeconds;
    co_await engine::WaitUntil([this, ends] { return skip_ || time().time >= ends; });
    // Cleared before Refresh, so that the panel is hidden and the button is judged again against
    // the next concert's target.
    Showing = false;
    skip_ = false;
    ReleaseTeam();
    Refresh();
}

void ConcertController::GatherTeam() {
    gathered_.clear();
    if (Stage)
        if (auto* camera = scene().FindComponent<engine::TouchCamera>()) camera->GlideTo(Stage->Position());
    const auto* schedule = ScheduleDayController::Instance.get();
    if (!schedule) return;
    std::size_t places = 0;
    // Empty entries in the list are not places and must not let in a member who would have nowhere
    // to stand.
    for (const auto* place : AllShowPlace) places += place != nullptr;
    for (Human* member : schedule->AllAvailableHuman) {
        // More members than places: the others keep working.
        if (gathered_.size() >= places) break;
        if (!member || !member->gameObject()->ActiveInHierarchy()) continue;
        // From here DistributorTask still puts the member in a group but hands it no equipment;
        // ReturnToWork uses that group after the show.
        member->AtShow = true;
        gathered_.push_back({member});
    }
}

// Null when every place is taken. The comparison is strict, so of two equally distant places the
// earlier in the list wins.
engine::GameObject* ConcertController::FreePlace(const glm::vec3& _from, bool _farthest) const {
    engine::GameObject* best = nullptr;
    float bestDistance = 0;
    for (engine::GameObject* place : AllShowPlace) {
        if (!place) continue;
        const bool taken = std::any_of(gathered_.begin(), gathered_.end(), [place](const Gathered& g) { return g.place == place; });
        const float d = GroundDistance(_from, place->Position());
        if (!taken && (!best || (_farthest ? d > bestDistance : d < bestDistance))) {
            bestDistance = d;
            best = place;
        }
    }
    return best;
}

void ConcertController::Claim(Gathered& _gathered, engine::GameObject* _place) {
    _gathered.place = _place;
    // Without a place there is no distance to track; the member walks on towards the stage and
    // Update tries again.
    if (!_place) return;
    _gathered.closest = GroundDistance(_gathered.member->gameObject()->Position(), _place->Position());
    _gathered.closestAt = time().time;
}

void ConcertController::Update() {
    for (Gathered& g : gathered_) {
        Human& member = *g.member;
        if (AtWork(member)) continue;
        // On its way to equipment: the equipment lets it go and is free again.
        member.SelectedEquipmentPlace = nullptr;
        if (g.dancing) continue;
        const glm::vec3 at = member.gameObject()->Position();
        if (!g.place && (!Stage || GroundDistance(at, Stage->Position()) <= kClaimMetres)) Claim(g, FreePlace(at, true));
        if (g.place) {
            const float d = GroundDistance(at, g.place->Position());
            // If the closest so far is 3.0 m, only a distance under 2.8 m counts as progress and
            // restarts the clock.
            if (d < g.closest - kProgressMetres) {
                g.closest = d;
                g.closestAt = time().time;
            } else if (time().time - g.closestAt > kStuckSeconds) {
                // Given up before the search, so its own place counts as free and may be taken
                // again if it is the nearest. Claim restarts the clock either way.
                g.place = nullptr;
                Claim(g, FreePlace(at, false));
            }
        }
        // The stage itself is the goal until a place is claimed.
        member.TargetPos = g.place ? g.place : Stage;
        member.CurrentState = HumanMovementState::Walk;
        if (!g.place || GroundDistance(at, g.place->Position()) > kAtPlaceMetres) continue;
        g.dancing = true;
        // Dancing keeps its pose: the walk flag is no longer updated, so it is put down here.
        member.IsWalk = false;
        if (member._Animator) member._Animator->SetBool(engine::names::kWalkParameter, false);
        member.CurrentState = HumanMovementState::Show;
        member.PlayCastingAnimation();
        host().tweens.Rotate(member.gameObject(), g.place->Rotation(), kTurnSeconds);
        if (member._HumanEmoji) member._HumanEmoji->ShowEmoji(kCheerEmoji);
    }
}

// A member still in its work round keeps its state and its equipment: the state test passes it by,
// and ReturnToWork leaves alone anyone who has a place selected.
void ConcertController::ReleaseTeam() {
    auto* schedule = ScheduleDayController::Instance.get();
    for (Gathered& g : gathered_) {
        Human& member = *g.member;
        member.AtShow = false;
        // Only a target the show gave is cleared. The first test keeps a missing target from
        // matching a missing place or stage.
        if (member.TargetPos && (member.TargetPos == g.place || member.TargetPos == Stage)) member.TargetPos = nullptr;
        if (member.CurrentState == HumanMovementState::Show || member.CurrentState == HumanMovementState::Walk) {
            member.CurrentState = HumanMovementState::Loaf;
            member.PlayIdle();
        }
        if (schedule) schedule->ReturnToWork(&member);
    }
    gathered_.clear();
}

void ConcertController::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    const auto* concert = scene.FindComponent<ConcertController>();
    if (!concert) {
        dump["concert"] = nullptr;
        return;
    }
    // The schedule's DumpState assigns the whole of "day", so it has to run before this one or the
    // entry is lost.
    dump["day"]["concert"] = concert->ProgressForReadyLabelText;
    dump["concert"] = {{"readiness", concert->Readiness},
                       {"target", concert->AudienceTarget()},
                       {"fame", concert->Fame},
                       {"held", concert->ConcertsHeld},
                       {"showing", concert->Showing}};
}

} // namespace game

/*
 * Runs the podium's casting as one endless routine: take a guest from the waiting line, wait for
 * it to arrive, let it perform, pay, then enter it as a member. CurrentSpeaker holds the candidate
 * throughout, and the routine itself never advances PlaceTimerCurrent, it only waits for it to
 * reach PlaceTimerMax. CheckFields reports scene and table data that would keep the cycle from
 * starting or make it reuse the last row.
 */
#include "game/people/PodiumEntity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "game/config/CheckedTables.h"
#include "game/config/RoomsController.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/people/HumanController.h"
#include "game/people/HumanEmoji.h"
#include "game/people/HumanSpawner.h"
#include "game/people/WaitingLine.h"
#include "game/schedule/ScheduleDayController.h"

namespace game {

namespace {
constexpr double kStepSeconds = 1.0;
constexpr float kTurnSeconds = 1.f;
constexpr int kPassedEmoji = 4;
} // namespace

// With three rows, level -1 gives row 0, level 1 gives row 1 and level 7 gives row 2. The pointer
// leads into the controller's own vector, so copy the row before holding it across a wait.
const RoomConfig* PodiumEntity::CastingRow(int _level) {
    if (!RoomsController::Instance || RoomsController::Instance->CastingRoom.empty()) return nullptr;
    const auto& rows = RoomsController::Instance->CastingRoom;
    const std::size_t at = _level < 0 ? 0 : static_cast<std::size_t>(_level);
    return at < rows.size() ? &rows[at] : &rows.back();
}

void PodiumEntity::InitMe() { StartRoutine(UpdateLogic()); }

engine::Routine PodiumEntity::UpdateLogic() {
    for (;;) {
        co_await engine::WaitForSeconds(kStepSeconds);
        Log(gameObject()->Name() + " LOOP");
        if (CurrentSpeaker || !ParentRoom || !ParentRoom->Purchased) continue;
        // Without the casting table there is no time or income to cast for: the guests keep waiting.
        if (!CastingRow(CurrentLevel) || !WaitingLine::Instance) continue;
        // GiveGuest takes the guest out of the line for good, so whatever could stop the casting
        // has to be tested before this call, or the guest would lose its turn for nothing.
        Human* candidate = WaitingLine::Instance->GiveGuest();
        if (!candidate) continue;
        CurrentSpeaker = candidate;
        Wake();

        // Held for this candidate: an upgrade during the performance counts from the next one.
        const RoomConfig row = *CastingRow(CurrentLevel);
        PlaceTimerMax = row.PlaceTimer;
        // Without this reset the time left from the previous candidate could already satisfy the
        // wait below and end the performance at once.
        PlaceTimerCurrent = 0;
        candidate->TargetPos = gameObject();
        // A guest who found the line full is loafing; out of Loaf its loafing routine cannot lead it away
        // on the way here, so the podium never waits for it without end.
        if (candidate->CurrentState == HumanMovementState::Loaf)
            candidate->CurrentState = HumanMovementState::WaitingInLine;
        co_await engine::WaitUntil([this] { return SpeakerInPlace(); });

        InProgress = true;
        Wake();
        SetIndicatorVisible(true);
        host().tweens.Rotate(candidate->gameObject(), gameObject()->Rotation(), kTurnSeconds);
        candidate->PlayCastingAnimation();
        candidate->CurrentState = HumanMovementState::Casting;
        co_await engine::WaitUntil([this] { return PlaceTimerCurrent >= PlaceTimerMax; });

        SetIndicatorVisible(false);
        candidate->PlayIdle();
        candidate->CurrentState = HumanMovementState::Loaf;
        co_await engine::WaitForSeconds(kStepSeconds);

        // Each controller from here on is optional: if one is absent its step is skipped and the
        // cycle still finishes.
        if (GameController::Instance) {
            GameController::Instance->AddIncome(row.IncomeMoney, row.IncomeAudience);
        }
        if (candidate->_HumanEmoji) candidate->_HumanEmoji->ShowEmoji(kPassedEmoji);
        InProgress = false;
        candidate->SelectedEquipmentPlace = nullptr;
        if (HumanController::Instance) HumanController::Instance->AddNewbies(candidate);
        candidate->CurrentState = HumanMovementState::Loaf;
        candidate->PassedCasting = true;
        if (ScheduleDayController::Instance) ScheduleDayController::Instance->AllAvailableHuman.push_back(candidate);
        if (HumanSpawner::Instance) HumanSpawner::Instance->CountHumanPassedCasting += 1;
        if (HumanController::Instance) HumanController::Instance->CountAllNewbies -= 1;
        co_await engine::WaitForSeconds(kStepSeconds);

        // Only our own target: by now the schedule may have sent the new member to its equipment.
        if (candidate->TargetPos == gameObject()) candidate->TargetPos = nullptr;
        CurrentSpeaker = nullptr;
        // Counting the wait at the top of the loop, the next guest is called at least about four
        // seconds after a performance ends: one before the pay, one before the target is cleared,
        // one here and one at the top.
        co_await engine::WaitForSeconds(kStepSeconds);
    }
}

void PodiumEntity::CheckFields(const PodiumEntity& self, engine::FieldCheck& check) {
    Equipment::CheckFields(self, check);
    if (check.Whole() && !self.ParentRoom) check.Fault("ParentRoom", "missing; the podium never calls a guest");
    const auto* tables = check.Data<CheckedTables>();
    const RoomEquipmentConfig* row = tables && !self.Id.empty() ? tables->Row(self.Id) : nullptr;
    // Stays 0 without a row or its prices, which keeps the comparison below from reporting
    // anything.
    const std::size_t levels = row && row->AllPrice ? row->AllPrice->size() : 0;
    // Levels count from 0 and there is one per price, so five prices need five casting rows; with
    // three, levels 3 and 4 would both cast on row 2.
    if (tables && tables->castingRows > 0 && tables->castingRows < levels)
        check.FaultElsewhere(std::string(CheckedTables::kCastingFile) + ": " + std::to_string(tables->castingRows) +
                             " rows, but the podium \"" + self.gameObject()->Path() + "\" has " + std::to_string(levels) +
                             " levels; past the last row it casts on the last row's time and income");
}

} // namespace game

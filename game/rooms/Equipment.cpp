/*
 * Gives a piece of equipment its saved state, its table row and its work cycle. MyStart launches
 * GetProperty and loads the preferences; GetProperty polls until the table is there, binds the
 * row, clamps the level and registers the piece. UseIt records a worker, whom UpdateLogic then
 * sends to the spot, times and pays. CurrentLevel is the index into the row's arrays for duration,
 * pay, revenue and price alike, with fallbacks while no row is bound. The worker's
 * SelectedEquipmentPlace may change during a cycle, so the routine consults it again after each
 * long wait.
 */
#include "game/rooms/Equipment.h"

#include <algorithm>
#include <climits>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/NumericText.h"
#include "game/config/CheckedTables.h"
#include "game/config/RoomsController.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/rooms/Room.h"
#include "game/schedule/ConcertController.h"
#include "game/ui/FeedbackRequests.h"
#include "game/ui/RoomWindowRequests.h"
#include "game/ui/WindowRoom.h"

namespace game {

namespace {
constexpr float kFallbackWorkSeconds = 10;
constexpr double kFallbackPay = 100;
constexpr double kFallbackRevenue = 300;
constexpr double kFallbackPrice = 100;
constexpr double kBindPollSeconds = 0.1;
constexpr double kBindSettleSeconds = 1.0;
constexpr double kWorkPollSeconds = 1.0;
constexpr int kLevelCeiling = 100000;  // before the table is known: far from overflowing on an upgrade
constexpr float kPivotHoldSpeed = 3.f;
constexpr float kSettled = 1e-5f;  // metres, and the rotations' distance from alike
constexpr const char* kUpgradeEffect = "UpgradeFX";
constexpr const char* kVisitorState = "An_Char_Visitor_2";
constexpr const char* kDanceStatePrefix = "An_Char_BDance_";

// Element L, or the last one past the end, so that no level pays less or works slower than the one
// before it; the fallback only for a missing or empty array.
template <class V>
double AtOrLast(const std::optional<std::vector<V>>& values, int level, double fallback) {
    // For the values 10, 20 and 30, level 1 gives 20, level 5 gives 30 and a negative level gives
    // 10.
    if (!values || values->empty()) return fallback;
    const std::size_t at = level < 0 ? 0 : static_cast<std::size_t>(level);
    return at < values->size() ? (*values)[at] : values->back();
}

} // namespace

// The instance id keeps two pieces with the same Id apart: instance 7 with Id "bed" is stored as
// "Purchased_7_bed". If either part changes, the saved value is no longer found and the piece
// starts from the defaults.
std::string Equipment::PurchasedKey() const {
    return "Purchased_" + std::to_string(gameObject()->InstanceId()) + "_" + Id;
}

std::string Equipment::LevelKey() const {
    return "CurrentLevel_" + std::to_string(gameObject()->InstanceId()) + "_" + Id;
}

float Equipment::WorkDuration() const {
    if (!SelfRoomEquipmentConfig) return kFallbackWorkSeconds;
    return static_cast<float>(AtOrLast(SelfRoomEquipmentConfig->WorkPlaceCooldown, CurrentLevel, kFallbackWorkSeconds));
}

double Equipment::PayMoney() const {
    return SelfRoomEquipmentConfig ? AtOrLast(SelfRoomEquipmentConfig->IncomeMoney, CurrentLevel, kFallbackPay)
                                   : kFallbackPay;
}

double Equipment::PayAudience() const {
    return SelfRoomEquipmentConfig ? AtOrLast(SelfRoomEquipmentConfig->IncomeAudience, CurrentLevel, kFallbackPay)
                                   : kFallbackPay;
}

// Reads the same array as PayMoney; they differ only in the fallback, 300 here against 100 there,
// used when the row or its array is missing or empty.
double Equipment::GetMoneyRevenue() const {
    return SelfRoomEquipmentConfig ? AtOrLast(SelfRoomEquipmentConfig->IncomeMoney, CurrentLevel, kFallbackRevenue)
                                   : kFallbackRevenue;
}

double Equipment::GetAudienceRevenue() const {
    return SelfRoomEquipmentConfig ? AtOrLast(SelfRoomEquipmentConfig->IncomeAudience, CurrentLevel, kFallbackRevenue)
                                   : kFallbackRevenue;
}

double Equipment::Price() const { return PriceAt(CurrentLevel); }

double Equipment::PriceAt(int _level) const {
    return SelfRoomEquipmentConfig ? AtOrLast(SelfRoomEquipmentConfig->AllPrice, _level, kFallbackPrice)
                                   : kFallbackPrice;
}

// INT_MAX stands for an unknown top, so upgrades appear to be left until the row is bound. With
// four prices the top is 3: level 1 leaves 2, and a level past the top leaves 0.
int Equipment::UpgradesLeft() const {
    const int top = TopLevel();
    return top < 0 ? INT_MAX : std::max(0, top - CurrentLevel);
}

// -1 means the top is unknown, which differs from 0, a table with a single level and no upgrade.
int Equipment::TopLevel() const {
    if (!SelfRoomEquipmentConfig || !SelfRoomEquipmentConfig->AllPrice || SelfRoomEquipmentConfig->AllPrice->empty())
        return -1;
    return static_cast<int>(SelfRoomEquipmentConfig->AllPrice->size()) - 1;
}

// Neither an unbought piece nor one whose top is unknown counts as being at its maximum.
bool Equipment::AtMax() const {
    const int top = TopLevel();
    return Purchased && top >= 0 && CurrentLevel >= top;
}

void Equipment::MyStart() {
    WorkPlace::MyStart();
    // May start ahead of LoadPrefs because GetProperty waits before it reads anything; by then the
    // saved level and purchase are in place.
    StartRoutine(GetProperty());
    LoadPrefs();
    if (!NoAddedToList && RoomWindowRequests::Current) RoomWindowRequests::Current->CreateEquipmentContainer(*this);
    if (Purchased) InitMe();
}

void Equipment::LoadPrefs() {
    // The save can only add ownership: a piece already marked purchased in the scene stays so,
    // whatever is stored.
    if (!Purchased) Purchased = prefs().ReadBool(PurchasedKey(), false);
    // Owned pieces are counted here and new ones in BuyMe, so loading the same piece twice would
    // count it twice.
    if (Purchased && ConcertController::Instance) ConcertController::Instance->CountWorkPlacePurchasing += 1;
    // Its table is bound a moment later (GetProperty), which clamps the level to it.
    CurrentLevel = prefs().ReadInt(LevelKey(), 0, 0, kLevelCeiling);
}

void Equipment::SavePrefs() {
    prefs().SetInt(PurchasedKey(), Purchased ? 1 : 0);
    prefs().SetInt(LevelKey(), CurrentLevel);
    prefs().Flush();
}

void Equipment::InitMe() {
    StartRoutine(UpdateLogic());
    ShowUpgrade();
}

// Only records the worker; UpdateLogic notices it at its next poll, up to about a second later.
// IsBusy is raised at once, so the place already reads as taken during that gap.
void Equipment::UseIt(Human* _human) {
    CurrentSpeaker = _human;
    IsBusy = true;
    Wake();
}

// Takes no money, writes no preferences and starts no work cycle; it changes the purchase state
// and gives the feedback for it.
void Equipment::BuyMe() {
    Purchased = true;
    if (ConcertController::Instance) ConcertController::Instance->CountWorkPlacePurchasing += 1;
    // NOTE: the effect removes itself when it is done; nothing here keeps it.
    scene().Instantiate(kUpgradeEffect, gameObject()->Position());
    SoundRequests::Request(SoundType::Buy);
}

void Equipment::ShowUpgrade() {
    // With fewer than two models there is nothing to switch between, so a single model stays as
    // the scene has it.
    if (AllVisualUpgrade.size() < 2) return;
    for (auto* model : AllVisualUpgrade)
        if (model) model->SetActive(false);
    // Levels past the models keep the last one: with three models, level 5 shows the third.
    const std::size_t at = CurrentLevel < 0 ? 0 : static_cast<std::size_t>(CurrentLevel);
    auto* shown = at < AllVisualUpgrade.size() ? AllVisualUpgrade[at] : AllVisualUpgrade.back();
    if (shown) shown->SetActive(true);
}

engine::Routine Equipment::GetProperty() {
    // Until the table has rows, nothing below happens: no clamping, no hiding of an unbought piece
    // and no registration.
    co_await engine::WaitForSeconds(kBindPollSeconds);
    while (!RoomsController::Instance || RoomsController::Instance->AllRoomEquipmentConfig.empty())
        co_await engine::WaitForSeconds(kBindPollSeconds);

    SelfRoomEquipmentConfig = nullptr;
    for (const auto& row : RoomsController::Instance->AllRoomEquipmentConfig)
        if (row.NameWorkPlace == Id) {
            // The first row with a matching name wins. The pointer leads into the controller's
            // vector, so that vector must not be refilled or resized while equipment is bound to
            // it.
            SelfRoomEquipmentConfig = &row;
            break;
        }
    if (!SelfRoomEquipmentConfig) Log("Config not found, for: " + gameObject()->Name() + "  " + Id);
    // A save from before the tables ended in "Max" may hold a level past the last row: it is the last row.
    if (const int top = TopLevel(); top >= 0 && CurrentLevel > top) {
        Log(gameObject()->Path() + ": saved level " + std::to_string(CurrentLevel) + " is past the table's last, " +
            std::to_string(top));
        CurrentLevel = top;
    }
    if (CurrentLevel < 0) CurrentLevel = 0;
    // An unbought equipment sleeps until it is bought; this routine ends with its object.
    if (!Purchased) gameObject()->SetActive(false);
    // Registered with the row looked up and the level already in range, whether the piece is
    // bought or not.
    if (EquipmentController::Instance) EquipmentController::Instance->AddEquipment(this);
    co_await engine::WaitForSeconds(kBindSettleSeconds);

    if (Purchased && SelfRoomController) {
        Log(engine::FormatGeneral(GetMoneyRevenue(), host().culture) + " " +
            TypeRoomName(SelfRoomController->TypeThisRoom));
        // These are running sums on the room, so each owned piece must come through here only
        // once.
        SelfRoomController->StartAudienceRevenueFromEquipment += GetAudienceRevenue();
        SelfRoomController->StartMoneyRevenueFromEquipment += GetMoneyRevenue();
    }
}

engine::Routine Equipment::UpdateLogic() {
    for (;;) {
        co_await engine::WaitForSeconds(kWorkPollSeconds);
        if (!CurrentSpeaker) continue;
        // Kept apart from CurrentSpeaker, which UseIt can replace during the waits, so that the
        // steps after them still reach the person this round began with.
        Human* worker = CurrentSpeaker;

        // The duration is fixed when the round begins: an upgrade during the work raises the pay
        // at its end but does not change how long this round lasts.
        PlaceTimerMax = WorkDuration();
        PlaceTimerCurrent = 0;
        engine::GameObject* spot = WorkSpot();
        if (!SentElsewhere(worker)) worker->TargetPos = spot;
        // The day may give the worker other equipment, or none, before it gets here: this place is then free
        // again at once (or it would idle while its group is turned away), and the worker heads for its new
        // equipment or goes back to loafing.
        co_await engine::WaitUntil([this, worker] { return SpeakerInPlace() || !AssignedHere(worker); });
        // Arrival is what counts: a worker who reaches the spot just as it is assigned elsewhere
        // still does this round, and its new assignment is respected afterwards.
        if (!SpeakerInPlace()) {
            if (worker->TargetPos == spot)
                worker->TargetPos = SentElsewhere(worker) ? worker->SelectedEquipmentPlace->WorkSpot() : nullptr;
            if (CurrentSpeaker == worker) CurrentSpeaker = nullptr;
            IsBusy = false;
            continue;
        }

        InProgress = true;
        worker->SwitchStateNMA(false);
        // Until this is cleared after the work, HumanPlaceUpdate draws the worker's body towards
        // the pose.
        HumanInPlace = true;
        Wake();
        // The thing in the room and the worker's Barbell trade places for the work, and the
        // matching block after it trades them back; change both together.
        if (CanGrabbed && ThingMeshRenderer) {
            ThingMeshRenderer->SetActive(false);
            if (worker->Barbell) worker->Barbell->SetActive(true);
        }
        SetIndicatorVisible(true);
        if (InterviewerAnimator) InterviewerAnimator->Play(kVisitorState);
        // The carpet takes precedence over AnimationName. The upper end of the range is not drawn,
        // so the number is 2, 3, 4 or 5.
        if (DanceCarpet)
            worker->PlayAnimationByName(kDanceStatePrefix + std::to_string(random().Range(2, 6)));
        else if (!AnimationName.empty())
            worker->PlayAnimationByName(AnimationName);
        worker->CurrentState = HumanMovementState::Casting;
        co_await engine::WaitUntil([this] { return PlaceTimerCurrent >= PlaceTimerMax; });

        SetIndicatorVisible(false);
        worker->PlayIdle();
        worker->CurrentState = HumanMovementState::Idle;
        // The level at the end of the work counts: an upgrade during work pays at once.
        if (GameController::Instance) {
            GameController::Instance->AddIncome(PayMoney(), PayAudience());
        }
        InProgress = false;
        worker->CurrentState = HumanMovementState::Loaf;
        // A worker given other equipment during the work keeps that assignment and walks on to it.
        if (!SentElsewhere(worker)) worker->SelectedEquipmentPlace = nullptr;
        worker->SwitchStateNMA(true);
        IsBusy = false;
        HumanInPlace = false;
        if (CanGrabbed && ThingMeshRenderer) {
            ThingMeshRenderer->SetActive(true);
            if (worker->Barbell) worker->Barbell->SetActive(false);
        }
        // A target that is no longer this spot was set by someone else during the work and is left
        // alone.
        if (worker->TargetPos == spot)
            worker->TargetPos = SentElsewhere(worker) ? worker->SelectedEquipmentPlace->WorkSpot() : nullptr;
        // IsBusy was lowered just above; a wait put in between would let UseIt record a new worker
        // whom this line would then wipe out.
        CurrentSpeaker = nullptr;
    }
}

engine::GameObject* Equipment::WorkSpot() { return PivotEnter ? PivotEnter : gameObject(); }

bool Equipment::AssignedHere(const Human* _worker) const { return _worker->SelectedEquipmentPlace == this; }

bool Equipment::SentElsewhere(const Human* _worker) const {
    return _worker->SelectedEquipmentPlace && _worker->SelectedEquipmentPlace != this;
}

void Equipment::HumanPlaceUpdate() {
    if (!HumanInPlace || !CurrentSpeaker) return;
    // The share of the remaining gap closed in this frame: at 0.02 seconds it is 6 percent with a
    // PivotAnimation and 2 percent without, so the body slows down as it nears the pose.
    const float t = time().deltaTime * (PivotAnimation ? kPivotHoldSpeed : 1.f);
    engine::GameObject* pose = PivotAnimation ? PivotAnimation : gameObject();
    engine::GameObject* body = CurrentSpeaker->gameObject();
    // Normalised linear blend, as the usual hosts' Lerp of rotations does.
    glm::quat from, to;
    glm::vec3 at, target;
    body->WorldPose(at, from);
    pose->WorldPose(target, to);
    // A quaternion and its negative are the same rotation; turning the sign makes the blend take
    // the shorter way round and lets the closeness test below see alike rotations as alike.
    if (glm::dot(from, to) < 0.f) to = -to;
    // Once the blend has closed in, a frame changes nothing anyone could see.
    if (glm::distance(at, target) < kSettled && 1.f - glm::dot(from, to) < kSettled) return;
    // The clamp stops a long frame from overshooting: half a second at speed 3 gives 1.5, which
    // becomes 1 and lands exactly on the pose.
    body->SetRotation(glm::normalize(glm::lerp(from, to, glm::clamp(t, 0.f, 1.f))));
    body->SetPosition(glm::mix(at, target, glm::clamp(t, 0.f, 1.f)));
}

void Equipment::OnApplicationPause(bool _paused) {
    // A phone may end a paused application without a quit call, so the state is written at the
    // pause as well.
    if (_paused) SavePrefs();
}

void Equipment::OnApplicationQuit() { SavePrefs(); }

void Equipment::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    auto equipment = engine::StateDump::array();
    for (const Equipment* e : scene.FindComponents<Equipment>()) {
        engine::StateDump speaker = nullptr;
        if (e->CurrentSpeaker) speaker = e->CurrentSpeaker->gameObject()->InstanceId();
        equipment.push_back({{"id", e->Id},
                             {"instance_id", e->gameObject()->InstanceId()},
                             {"purchased", e->Purchased},
                             {"level", e->CurrentLevel},
                             {"busy", e->IsBusy},
                             {"speaker", speaker}});
    }
    dump["equipment"] = equipment;
}

void Equipment::CheckFields(const Equipment& self, engine::FieldCheck& check) {
    const auto* tables = check.Data<CheckedTables>();
    const RoomEquipmentConfig* row = tables && !self.Id.empty() ? tables->Row(self.Id) : nullptr;
    // An unknown id is reported only when the equipment table has rows; otherwise one empty table
    // would bring a fault for every piece in the scene.
    if (self.Id.empty())
        check.Fault("Id", std::string("missing; the equipment binds to no row of ") + CheckedTables::kEquipmentFile);
    else if (tables && !row && !tables->equipment.empty())
        check.Fault("Id", "\"" + self.Id + "\" is no id of " + CheckedTables::kEquipmentFile);
    if (check.Whole()) {
        if (!self.SelfRoomController)
            check.Fault("SelfRoomController", "missing; the equipment belongs to no room");
        else if (row && row->CurrentTypeRoom != self.SelfRoomController->TypeThisRoom)
            check.Fault("SelfRoomController", "a room of kind " + TypeRoomName(self.SelfRoomController->TypeThisRoom) +
                                                  ", but " + CheckedTables::kEquipmentFile + " puts \"" + self.Id +
                                                  "\" in the " + TypeRoomName(row->CurrentTypeRoom));
    }
    // The room window shows a listed equipment's name and description; an id the table lacks is said above.
    if (row && !self.NoAddedToList && check.scene().FindComponent<WindowRoom>()) {
        // For the Id "bed" the texts looked for are "bed_name" and "bed_desc".
        tables->NeedsTranslation(check, "Id", self.Id + "_name");
        tables->NeedsTranslation(check, "Id", self.Id + "_desc");
    }
}

} // namespace game

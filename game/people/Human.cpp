/*
 * Drives one person: where it walks, which animation plays and what it does between tasks. Start
 * sends a person into one of three lives (hidden tutor, test figure, ordinary person), and the
 * last two then run the Loaf routine, which acts only while CurrentState is Loaf and AtShow is
 * off. Movement has two sources: Update sends the agent after TargetPos every frame, while
 * StartLoaf and LeaveLocation clear TargetPos and set one destination. CurrentState gates the
 * routines, so changing it redirects a person without stopping them.
 */
#include "game/people/Human.h"

#include "engine/anim/Animator.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/SharedNames.h"
#include "game/config/RoomEquipmentConfig.h"
#include "game/people/HumanEmoji.h"
#include "game/people/LocationController.h"
#include "game/people/NewbiesController.h"
#include "game/people/Tools.h"
#include "game/people/WaitingLineRequests.h"
#include "game/rooms/Equipment.h"

namespace game {

namespace {
constexpr double kLoafPollSeconds = 2;
constexpr double kWaitForBusyEquipmentSeconds = 10;
constexpr double kLoafAtPointSeconds = 15;
constexpr int kEmojiMinSeconds = 8;
constexpr int kEmojiMaxSeconds = 13;  // inclusive
constexpr int kEmojiCount = 5;
constexpr float kLoafRadius = LocationController::LoafRadius;
constexpr float kLoafWallMargin = 0.1f;  // metres short of the walkable edge in the way (itself off the wall)
constexpr double kLeavePollSeconds = 1;
constexpr float kLeftDistance = 1;
// Loafing without equipment visits casting, interview, bedroom, gym and kitchen, never the dance room.
constexpr int kLoafRoomKinds = 5;

// A person working or sitting in place keeps its pose even while its agent still reports distance.
bool KeepsWalkFlag(HumanMovementState _state) {
    return _state == HumanMovementState::Casting || _state == HumanMovementState::Interview ||
           _state == HumanMovementState::Sit || _state == HumanMovementState::Show;
}

// Emojis are kept to waiting, idling and walking people, so none pops up during casting, an
// interview, sitting or the show.
bool MayShowEmoji(HumanMovementState _state) {
    return _state == HumanMovementState::WaitingInLine || _state == HumanMovementState::Idle ||
           _state == HumanMovementState::Walk || _state == HumanMovementState::Loaf;
}
} // namespace

const std::vector<std::string> Human::AllDanceAnimationName = {
    "An_Char_Dance_Sing_1", "An_Char_Dance_1", "An_Char_Dance_2", "An_Char_Dance_3", "An_Char_Dance_4",
    "An_Char_Dance_5",      "An_Char_Dance_6", "An_Dance_1",      "An_Dance_2",      "An_Dance_3",
    "An_Dance_4",           "An_Dance_5",      "An_Dance_6",
};

void Human::DescribeFields(engine::Fields<Human>& f) {
    f.Add("IsTestHuman", &Human::IsTestHuman)
        .Add("IsTutor", &Human::IsTutor)
        .Add("NMA", &Human::NMA)
        .Add("TargetPos", &Human::TargetPos)
        .Add("_Animator", &Human::_Animator)
        .Add("IdleAnimationName", &Human::IdleAnimationName)
        .Enum("CurrentState", &Human::CurrentState, kHumanMovementStateNames)
        .Add("_HumanEmoji", &Human::_HumanEmoji)
        .Add("Barbell", &Human::Barbell);
}

void Human::Start() {
    if (IsTutor) {
        // The tutorial shows the figure and starts its loafing when its turn comes.
        gameObject()->SetActive(false);
        return;
    }
    if (IsTestHuman) {
        GetFreeWorkPlace();
    } else {
        // PassedCasting has to be set before this first frame, as the spawner does for recreated
        // members; otherwise a member would join the candidates' queue.
        if (!PassedCasting) GoToWaitingLine();
        GetStartParameters();
        StartRoutine(FakeEmojiUpdate());
    }
    // Started for candidates too: the routine just keeps polling until something sets their state
    // to Loaf.
    StartRoutine(Loaf());
}

void Human::Update() {
    const bool agentOn = NMA && stateNMA_;
    if (TargetPos && agentOn) NMA->SetDestination(TargetPos->Position());
    // Within the agent's own radius of the goal counts as arrived, so the walk animation stops
    // there. With the agent off, IsWalk keeps its last value.
    if (agentOn) IsWalk = NMA->RemainingDistance() > NMA->radius;
    if (!_Animator || KeepsWalkFlag(CurrentState)) return;
    // The parameter is looked up by name once per animator and then set by slot. A slot belongs to
    // the animator it came from, so replacing _Animator forces a new lookup.
    if (walkSlotOn_ == _Animator) {
        _Animator->SetBoolAt(walkSlot_, IsWalk);
    } else {
        walkSlot_ = _Animator->SetBool(engine::names::kWalkParameter, IsWalk);
        walkSlotOn_ = _Animator;
    }
}

void Human::SwitchStateNMA(bool _state) {
    // Remembered even without an agent, since Update and StateNMA read this flag and not the
    // agent.
    stateNMA_ = _state;
    if (NMA) NMA->SetOn(_state);
}

void Human::GetStartParameters() {
    SelfNewbieConfig = NewbiesController::Instance ? NewbiesController::Instance->GetRandomNewbieConfig() : nullptr;
}

void Human::GoToWaitingLine() {
    if (WaitingLineRequests::Current) WaitingLineRequests::Current->AddGuest(this);
}

engine::Routine Human::Loaf() {
    for (;;) {
        co_await engine::WaitForSeconds(kLoafPollSeconds);
        if (CurrentState != HumanMovementState::Loaf || AtShow) continue;

        if (Equipment* equipment = SelectedEquipmentPlace) {
            // Equipment that is busy with this very person still counts as available to it. While
            // the state stays Loaf, UseIt is called again on each 2 second poll.
            if (equipment->CurrentSpeaker == this || !equipment->IsBusy) {
                // The equipment's work cycle fetches the person from here.
                equipment->UseIt(this);
                continue;
            }
            if (LocationController::Instance) {
                // An equipment without a table row has no room kind: the general loafing points then.
                const auto* row = equipment->SelfRoomEquipmentConfig;
                auto point = row ? LocationController::Instance->GetRandomWaitPointInRoom(row->CurrentTypeRoom)
                                 : LocationController::Instance->GetRandomLoafInsidePoint();
                if (point) StartLoaf(*point);
            }
            // Together with the poll at the top of the loop, busy equipment is tried again about
            // 12 seconds later.
            co_await engine::WaitForSeconds(kWaitForBusyEquipmentSeconds);
            continue;
        }

        if (LocationController::Instance) {
            // The upper bound is exclusive, so the draw gives 0 to 4 and is cast straight to
            // TypeRoom. Reordering that enum would change which rooms are visited.
            const auto kind = static_cast<TypeRoom>(random().Range(0, kLoafRoomKinds));
            if (auto point = LocationController::Instance->GetRandomWaitPointInRoom(kind)) StartLoaf(*point);
        }
        // With the 2 second poll this makes about 17 seconds between two strolls, the walking time
        // included.
        co_await engine::WaitForSeconds(kLoafAtPointSeconds);
    }
}

void Human::StartLoaf(const glm::vec3& _pos) {
    // Must be cleared first, or Update would send the agent back to the old target on the next
    // frame.
    TargetPos = nullptr;
    glm::vec3 destination = Tools::GetRandomPositionOnSphere(_pos, kLoafRadius, random());
    // The drawn position may lie above or below the point; loafing destinations are kept at height
    // 0.
    destination.y = 0;
    // A point drawn beyond a wall or into furniture would snap to the far side of it (the next room, the
    // street): the loafer stops short of it on the point's own side instead.
    if (auto reachable = host().navigation.ReachableAlong(_pos, destination, kLoafWallMargin))
        destination = {reachable->x, 0.f, reachable->z};
    if (NMA) NMA->SetDestination(destination);
}

engine::Routine Human::FakeEmojiUpdate() {
    for (;;) {
        // Range leaves out its upper bound, hence the + 1: the pause is a whole number of seconds
        // from 8 to 13.
        co_await engine::WaitForSeconds(random().Range(kEmojiMinSeconds, kEmojiMaxSeconds + 1));
        // The state is read after the pause, not before it. A person who is busy at that moment
        // loses this turn and waits for a newly drawn pause.
        if (MayShowEmoji(CurrentState) && _HumanEmoji) _HumanEmoji->ShowEmoji(random().Range(0, kEmojiCount));
    }
}

void Human::PlayAnimationByName(const std::string& _name) {
    if (_Animator) _Animator->Play(_name);
}

void Human::PlayIdle() {
    // Only the first name in the list is played; with an empty list the current animation goes on.
    if (!IdleAnimationName.empty()) PlayAnimationByName(IdleAnimationName.front());
}

void Human::PlayCastingAnimation() {
    // Thirteen names give draws from 0 to 12, and a dance added to the list joins the draw by
    // itself.
    PlayAnimationByName(AllDanceAnimationName[static_cast<std::size_t>(
        random().Range(0, static_cast<int>(AllDanceAnimationName.size())))]);
}

void Human::PlaySitAnimation() { PlayAnimationByName(SitAnimationName); }

void Human::GetFreeWorkPlace() {
    if (!EquipmentController::Instance) return;
    auto usable = [](const Equipment* _e) { return _e->Purchased && !_e->IsBusy && _e->CanUsed; };
    std::vector<Equipment*> free;
    // Equipment on a switched-off object is left out even if it is bought and idle.
    for (Equipment* e : EquipmentController::Instance->AllEquipments)
        if (e && usable(e) && e->gameObject()->ActiveInHierarchy()) free.push_back(e);
    // With nothing free, SelectedEquipmentPlace keeps its value, and Loaf falls back to strolling
    // if that is null.
    if (free.empty()) return;
    Equipment* chosen = free[static_cast<std::size_t>(random().Range(0, static_cast<int>(free.size())))];
    if (!usable(chosen)) return;
    chosen->UseIt(this);
    SelectedEquipmentPlace = chosen;
}

void Human::LeaveToLocation() {
    CurrentState = HumanMovementState::ExitLocation;
    StartRoutine(LeaveLocation());
}

// NOTE: the person stays at the exit; nothing removes people from the studio.
engine::Routine Human::LeaveLocation() {
    for (;;) {
        co_await engine::WaitForSeconds(kLeavePollSeconds);
        // Another state only suspends leaving: the routine lives on and resumes when ExitLocation
        // is set again.
        if (CurrentState != HumanMovementState::ExitLocation) continue;
        TargetPos = nullptr;
        auto* locations = LocationController::Instance.get();
        if (!NMA || !locations || !locations->ExitPlace) continue;
        NMA->SetDestination(locations->ExitPlace->Position());
        // Someone still 1 m or more away passes at once and gets the destination again on the next
        // poll. Someone nearer waits here until the distance grows again.
        co_await engine::WaitUntil([this] { return NMA->RemainingDistance() >= kLeftDistance; });
    }
}

void Human::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    auto people = engine::StateDump::array();
    for (const Human* human : scene.FindComponents<Human>()) {
        const glm::vec3 at = human->gameObject()->Position();
        // Stays null in the dump for a person without equipment; otherwise it holds the instance
        // id of the equipment's object.
        engine::StateDump equipment = nullptr;
        if (human->SelectedEquipmentPlace) equipment = human->SelectedEquipmentPlace->gameObject()->InstanceId();
        people.push_back({{"state", HumanMovementStateName(human->CurrentState)},
                          {"passed_casting", human->PassedCasting},
                          {"equipment", equipment},
                          {"position", {at.x, at.y, at.z}}});
    }
    dump["people"] = people;
}

} // namespace game

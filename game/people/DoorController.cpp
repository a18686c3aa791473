/*
 * Tracks the person-tagged volumes inside the trigger and drives the door from that list. An entry
 * opens a closed door at once, while closing is left to the routine begun in Start, which looks at
 * the list every 3 seconds. IsOpen keeps a second arrival from restarting the opening and an empty
 * doorway from replaying the closing.
 */
#include "game/people/DoorController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/scene/SharedNames.h"

namespace game {

namespace {
constexpr double kClosePollSeconds = 3;
} // namespace

void DoorController::DescribeFields(engine::Fields<DoorController>& f) {
    f.Add("_selfAnimator", &DoorController::_selfAnimator);
}

void DoorController::Start() { StartRoutine(CloseDoor()); }

void DoorController::OnTriggerEnter(engine::TriggerVolume& _other) {
    if (!_other.CompareTag(engine::names::kPersonTag)) return;
    if (std::find(ObjectInTriger.begin(), ObjectInTriger.end(), &_other) == ObjectInTriger.end())
        ObjectInTriger.push_back(&_other);
    if (!IsOpen) {
        if (_selfAnimator) _selfAnimator->Play(engine::names::kDoorOpen);
        // Set even when there is no animator, so the flag follows the people and not the picture.
        IsOpen = true;
    }
}

void DoorController::OnTriggerExit(engine::TriggerVolume& _other) {
    if (!_other.CompareTag(engine::names::kPersonTag)) return;
    std::erase(ObjectInTriger, &_other);
}

// Polled rather than timed from the last exit, so a door closes 0 to 3 s after the volume empties.
engine::Routine DoorController::CloseDoor() {
    for (;;) {
        co_await engine::WaitForSeconds(kClosePollSeconds);
        if (IsOpen && ObjectInTriger.empty()) {
            if (_selfAnimator) _selfAnimator->Play(engine::names::kDoorClose);
            IsOpen = false;
        }
    }
}

} // namespace game

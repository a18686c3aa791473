#include "game/people/Producer.h"

#include <algorithm>

#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "game/people/Human.h"

namespace game {

namespace {
constexpr double kHearingPollSeconds = 1;
constexpr const char* kIdleParameter = "Idle";
} // namespace

void Producer::DescribeFields(engine::Fields<Producer>& f) {
    DescribeEquipmentFields(f);
    f.Add("PlaceTimerMax", &Producer::PlaceTimerMax)
        .Add("CurrentSpeaker", static_cast<Human* Producer::*>(&Producer::CurrentSpeaker))
        .Custom("AllPivotForListener",
                [](Producer& self, const engine::SceneJson& v, engine::FieldContext& ctx) {
                    ReadListenerPlaces(self.AllPivotForListener, v, ctx);
                })
        .Add("ProducerAnimator", static_cast<engine::Animator* Producer::*>(&Producer::ProducerAnimator));
}

// The host's controllers have no parameter defaults: the figure starts idle, as no hearing runs yet.
void Producer::Awake() {
    if (ProducerAnimator) ProducerAnimator->SetBool(kIdleParameter, true);
}

// Only the hearing cycle: the producer has no upgrade stages to show.
void Producer::InitMe() { StartRoutine(UpdateLogic()); }

// Neither the speaker nor the busy flag changes: the producer stays free for everyone.
void Producer::UseIt(Human* _human) {
    if (!_human || std::ranges::find(AllListener, _human) != AllListener.end()) return;
    AllListener.push_back(_human);
    auto free = std::ranges::find_if(AllPivotForListener, [](const ListenerPlace& _p) { return !_p.isEmpty; });
    // With every place taken the person still listens, from wherever it stands.
    if (free == AllPivotForListener.end()) return;
    free->Listener = _human;
    free->isEmpty = true;
    _human->TargetPos = free->Position;
}

void Producer::UpdateTimer() {
    if (PlaceTimerCurrent < PlaceTimerMax && !AllListener.empty()) PlaceTimerCurrent += time().deltaTime;
}

engine::Routine Producer::UpdateLogic() {
    for (;;) {
        co_await engine::WaitForSeconds(kHearingPollSeconds);
        if (PlaceTimerCurrent < PlaceTimerMax && !AllListener.empty()) {
            if (!AnimationName.empty() && CurrentSpeaker) CurrentSpeaker->PlayAnimationByName(AnimationName);
            if (ProducerAnimator) ProducerAnimator->SetBool(kIdleParameter, false);
        }
        if (PlaceTimerCurrent >= PlaceTimerMax) EndHearing();
    }
}

void Producer::EndHearing() {
    for (ListenerPlace& place : AllPivotForListener) {
        place.isEmpty = false;
        if (Human* listener = place.Listener) {
            // Undo only what the producer gave: a listener the schedule has since sent to other equipment
            // keeps that target and that assignment, or the other equipment would wait for it for ever.
            if (listener->TargetPos == place.Position) listener->TargetPos = nullptr;
            if (listener->SelectedEquipmentPlace == this) listener->SelectedEquipmentPlace = nullptr;
            place.Listener = nullptr;
        }
    }
    PlaceTimerCurrent = 0;
    AllListener.clear();
    if (ProducerAnimator) ProducerAnimator->SetBool(kIdleParameter, true);
}

void Producer::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    engine::StateDump producer = nullptr;
    if (const auto* p = scene.FindComponent<Producer>()) {
        auto listeners = engine::StateDump::array();
        for (const Human* listener : p->AllListener) listeners.push_back(listener->gameObject()->InstanceId());
        producer = {{"listeners", listeners}, {"hearing", p->HearingRuns()}};
    }
    dump["producer"] = producer;
}

} // namespace game

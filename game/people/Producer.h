#pragma once
// The producer: members sent here stand on the listener places around it, and once anyone listens a
// hearing runs for the producer's work time; then the listeners go back to loafing. A hearing pays nothing,
// and the producer is never busy: it takes any number of listeners.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/StateDump.h"
#include "game/people/ListenerPlace.h"
#include "game/rooms/Equipment.h"

namespace game {

class Producer : public Equipment {
public:
    std::vector<Human*> AllListener;                 // in order of joining, each once
    std::vector<ListenerPlace> AllPivotForListener;  // designer: in order of preference
    engine::Animator* ProducerAnimator = nullptr;    // designer: "Idle" is true while no hearing runs

    // Its part of the state dump: "producer".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<Producer>& f);

    void Awake() override;
    void InitMe() override;
    void UseIt(Human* _human) override;
    void UpdateTimer() override;
    bool Idle() const override { return false; }  // its timer runs for its listeners
    engine::Routine UpdateLogic() override;

    bool HearingRuns() const { return !AllListener.empty(); }

private:
    void EndHearing();
};

} // namespace game

#pragma once
// The queue in front of the casting podium: guests in arrival order, and the row of places they stand in.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"
#include "game/people/WaitingLineRequests.h"

namespace game {

class Human;
class WaitingLinePlace;

class WaitingLine : public engine::Component, public WaitingLineRequests {
public:
    static inline engine::SceneSlot<WaitingLine> Instance;

    std::vector<WaitingLinePlace*> AllWaitingLinePlaces;  // designer value: front first
    // Every guest from its arrival until the podium takes it, with or without a place; front first.
    std::vector<Human*> GuestList;

    // Its part of the state dump: "waiting_line".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<WaitingLine>& f);

    // A place for the guest, or loafing when the line is full; either way it keeps its turn.
    void AddGuest(Human* _guest) override;
    // The front guest, and the others move up; none (and a log line) when nobody waits.
    Human* GiveGuest();
    WaitingLinePlace* GetFreeSpaceInWaitingLine() const;
    int CountPlacesTaken() const;

    void Awake() override;

private:
    void RelocateGuestsUpdate();
};

} // namespace game

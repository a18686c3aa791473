#include "game/people/WaitingLine.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "game/people/Human.h"
#include "game/people/WaitingLinePlace.h"

namespace game {

void WaitingLine::DescribeFields(engine::Fields<WaitingLine>& f) {
    f.Add("AllWaitingLinePlaces", &WaitingLine::AllWaitingLinePlaces);
}

void WaitingLine::Awake() {
    Instance.Claim(this, scene());
    WaitingLineRequests::Current.Claim(this, scene());
}

void WaitingLine::AddGuest(Human* _guest) {
    if (!_guest) return;
    if (std::find(GuestList.begin(), GuestList.end(), _guest) == GuestList.end()) GuestList.push_back(_guest);
    WaitingLinePlace* place = GetFreeSpaceInWaitingLine();
    if (place && !_guest->SelectedEquipmentPlace) {
        _guest->CurrentState = HumanMovementState::WaitingInLine;
        _guest->TargetPos = place->StandSpot();
        place->IsEmpty = false;
    } else {
        // The line is full: the guest loafs but keeps its turn in GuestList.
        _guest->CurrentState = HumanMovementState::Loaf;
    }
}

Human* WaitingLine::GiveGuest() {
    if (GuestList.empty()) {
        Log("GiveGuest");
        return nullptr;
    }
    Human* guest = GuestList.front();
    GuestList.erase(GuestList.begin());
    RelocateGuestsUpdate();
    return guest;
}

WaitingLinePlace* WaitingLine::GetFreeSpaceInWaitingLine() const {
    for (WaitingLinePlace* place : AllWaitingLinePlaces)
        if (place && place->IsEmpty) return place;
    return nullptr;
}

int WaitingLine::CountPlacesTaken() const {
    return static_cast<int>(
        std::count_if(AllWaitingLinePlaces.begin(), AllWaitingLinePlaces.end(), [](const WaitingLinePlace* p) {
            return p && !p->IsEmpty;
        }));
}

void WaitingLine::RelocateGuestsUpdate() {
    for (WaitingLinePlace* place : AllWaitingLinePlaces)
        if (place) place->IsEmpty = true;
    // Guests who found the line full keep loafing: only those standing in it move up, in their order.
    // AddGuest never changes the list for a guest already in it, so walking it by index is safe.
    for (std::size_t i = 0; i < GuestList.size(); ++i)
        if (GuestList[i]->CurrentState == HumanMovementState::WaitingInLine) AddGuest(GuestList[i]);
}

void WaitingLine::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    auto guests = engine::StateDump::array();
    int placesTaken = 0;
    if (const auto* line = scene.FindComponent<WaitingLine>()) {
        for (const Human* guest : line->GuestList) guests.push_back(guest->gameObject()->InstanceId());
        placesTaken = line->CountPlacesTaken();
    }
    dump["waiting_line"] = {{"guests", guests}, {"places_taken", placesTaken}};
}

} // namespace game

#pragma once
// A place in the interview room: members do interview work here like at any equipment, with the
// interviewer figure animated while they work. Nobody's interview result is recorded.
#include "game/rooms/Equipment.h"

namespace game {

class InterviewEntity : public Equipment {
public:
    bool IsSittingPlace = false;                 // designer: the interviewee sits here
    engine::GameObject* PivotPlace = nullptr;    // designer: where an interviewee is placed
    Room* ParentRoom = nullptr;                  // designer: the interview room

    static void DescribeFields(engine::Fields<InterviewEntity>& f);

    void InitMe() override;

private:
    bool GuestItPassedInterview = false;
};

} // namespace game

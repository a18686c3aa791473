/*
 * Passes a tap to the room, then raises the tutorial's flag only if the room is bought by then.
 */
#include "game/ui/RoomTriger.h"

#include "game/rooms/Room.h"

namespace game {

void RoomTriger::DescribeFields(engine::Fields<RoomTriger>& f) {
    f.Add("SelfRoom", &RoomTriger::SelfRoom).Method("TapMe", &RoomTriger::TapMe);
}

void RoomTriger::TapMe() {
    if (!SelfRoom) return;
    SelfRoom->InitRoomWindow();
    if (SelfRoom->Purchased) TutorOpenWindow = true;
}

} // namespace game

#pragma once
// The tappable area of a room: a tap opens the room's window, or the offer to buy it.
// The scene binds the tap target on the same object to TapMe.
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace game {

class Room;

class RoomTriger : public engine::Component {
public:
    // Designer values.
    Room* SelfRoom = nullptr;

    // Set once the player has opened a bought room's window from here; the tutorial waits for it.
    bool TutorOpenWindow = false;

    void TapMe();

    static void DescribeFields(engine::Fields<RoomTriger>& f);
};

} // namespace game

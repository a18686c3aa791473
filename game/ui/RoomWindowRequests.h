#pragma once
// What rooms and equipment ask of the room windows. The window registry fills it in.
#include "engine/core/SceneSlot.h"

namespace game {

class Room;
class Equipment;

class RoomWindowRequests {
public:
    virtual ~RoomWindowRequests() = default;
    // Set the window's room, refresh it, show it.
    virtual void OpenRoomWindow(Room& _room) = 0;
    virtual void OpenBuyRoomWindow(Room& _room) = 0;
    // An entry for the equipment in the room window's list.
    virtual void CreateEquipmentContainer(Equipment& _equipment) = 0;

    static inline engine::SceneSlot<RoomWindowRequests> Current;
};

} // namespace game

#pragma once
// How a tapped room opens its window. The window registry fills it in.
namespace game {

class Room;

class RoomWindowRequests {
public:
    virtual ~RoomWindowRequests() = default;
    // Set the window's room, refresh it, show it.
    virtual void OpenRoomWindow(Room& _room) = 0;
    virtual void OpenBuyRoomWindow(Room& _room) = 0;

    static inline RoomWindowRequests* Current = nullptr;
};

} // namespace game

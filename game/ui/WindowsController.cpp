#include "game/ui/WindowsController.h"

#include "game/ui/WindowBuyRoom.h"
#include "game/ui/WindowRoom.h"

namespace game {

void WindowsController::DescribeFields(engine::Fields<WindowsController>& f) {
    f.Add("RoomWindow", &WindowsController::RoomWindow)
        .Add("BuyRoomWindow", &WindowsController::BuyRoomWindow)
        .Add("WindowBooster", &WindowsController::WindowBooster);
}

void WindowsController::Awake() {
    Instance.Claim(this, scene());
    RoomWindowRequests::Current.Claim(this, scene());
}

void WindowsController::OpenRoomWindow(Room& _room) {
    if (!RoomWindow) return;
    RoomWindow->SelfRoomController = &_room;
    RoomWindow->RefreshUI();
    RoomWindow->ShowWindow();
}

void WindowsController::OpenBuyRoomWindow(Room& _room) {
    if (!BuyRoomWindow) return;
    BuyRoomWindow->SelfRoomController = &_room;
    BuyRoomWindow->RefreshUI();
    BuyRoomWindow->ShowWindow();
}

void WindowsController::CreateEquipmentContainer(Equipment& _equipment) {
    if (RoomWindow) RoomWindow->CreateEquipmentContainer(_equipment);
}

} // namespace game

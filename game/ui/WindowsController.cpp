/*
 * Brings up the window of a room on request and sees to it that no second window is open beside
 * it. Both open methods keep one order: close the others, hand over the room, refresh, then show,
 * so the window appears with its content already set.
 */
#include "game/ui/WindowsController.h"

#include <array>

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
    // A refused request stops before the room is handed over, so the window keeps the room it had.
    if (!RoomWindow || !CloseOthers(RoomWindow)) return;
    RoomWindow->SelfRoomController = &_room;
    RoomWindow->RefreshUI();
    RoomWindow->ShowWindow();
}

void WindowsController::OpenBuyRoomWindow(Room& _room) {
    if (!BuyRoomWindow || !CloseOthers(BuyRoomWindow)) return;
    BuyRoomWindow->SelfRoomController = &_room;
    BuyRoomWindow->RefreshUI();
    BuyRoomWindow->ShowWindow();
}

bool WindowsController::CloseOthers(const Window* _keep) {
    const std::array<Window*, 3> windows{RoomWindow, BuyRoomWindow, WindowBooster};
    for (Window* window : windows) {
        if (!window || window == _keep || !window->IsShown()) continue;
        window->CloseWindow();
        // CloseWindow returns nothing, so a window still shown here is the sign that it refused.
        if (window->IsShown()) return false;
    }
    return true;
}

void WindowsController::CreateEquipmentContainer(Equipment& _equipment) {
    if (RoomWindow) RoomWindow->CreateEquipmentContainer(_equipment);
}

} // namespace game

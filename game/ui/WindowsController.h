#pragma once
// The registry of the three windows. Rooms and equipment reach the room windows through it.
#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "game/ui/RoomWindowRequests.h"

namespace game {

class Window;
class WindowRoom;
class WindowBuyRoom;

class WindowsController : public engine::Component, public RoomWindowRequests {
public:
    static inline engine::SceneSlot<WindowsController> Instance;

    // Designer values.
    WindowRoom* RoomWindow = nullptr;
    WindowBuyRoom* BuyRoomWindow = nullptr;
    Window* WindowBooster = nullptr;

    // From the moment a window is shown until its delayed close has run.
    bool WindowActive = false;

    void OpenRoomWindow(Room& _room) override;
    void OpenBuyRoomWindow(Room& _room) override;
    void CreateEquipmentContainer(Equipment& _equipment) override;
    // One window at a time: closes every shown window but this one; false when one stays open (the
    // tutorial holds the room window).
    bool CloseOthers(const Window* _keep);

    void Awake() override;

    static void DescribeFields(engine::Fields<WindowsController>& f);
};

} // namespace game

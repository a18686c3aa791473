#pragma once
// The offer to buy a locked room: its name and price, and a button that buys it.
#include "game/ui/TextLabel.h"
#include "game/ui/Window.h"

namespace game {

class Room;

class WindowBuyRoom : public Window {
public:
    // Designer values.
    TextLabel ButtonLabel;
    TextLabel DescriptionLabel;

    Room* SelfRoomController = nullptr;  // the room offered, set by the room before showing

    void RefreshUI();
    void Retranslate() override { RefreshUI(); }
    void BuyRoom();

    static void DescribeFields(engine::Fields<WindowBuyRoom>& f);
    static void CheckFields(const WindowBuyRoom& self, engine::FieldCheck& check);
};

} // namespace game

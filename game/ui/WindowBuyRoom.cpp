#include "game/ui/WindowBuyRoom.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/text/Format.h"
#include "game/config/CheckedTables.h"
#include "game/economy/FormattingNum.h"
#include "game/economy/GameController.h"
#include "game/rooms/Room.h"

namespace game {

namespace {

// A room is sold at the price of its first level row; a room without rows has no price.
std::optional<double> RoomPrice(const Room& _room) {
    if (!_room.SelfConfig || _room.SelfConfig->empty()) return std::nullopt;
    return _room.SelfConfig->front()->Price;
}

} // namespace

void WindowBuyRoom::DescribeFields(engine::Fields<WindowBuyRoom>& f) {
    DescribeWindowFields(f);
    AddLabel(f, "ButtonLabel", &WindowBuyRoom::ButtonLabel);
    AddLabel(f, "DescriptionLabel", &WindowBuyRoom::DescriptionLabel);
    f.Method("BuyRoom", &WindowBuyRoom::BuyRoom);
}

void WindowBuyRoom::RefreshUI() {
    if (!SelfRoomController || SelfRoomController->Purchased) return;
    // Whole sentences with the price or the name in their place: the word order is each language's own.
    const auto price = RoomPrice(*SelfRoomController);
    if (price)
        ButtonLabel.Set(engine::Format(Translate("BuyRoomButton"), FormattingNum::Shown(*price)));
    else {
        ButtonLabel.Set(Translate("Buy"));
        Log(SelfRoomController->gameObject()->Path() + ": the room has no level rows, so it has no price and cannot be bought");
    }
    // The room as the player knows it, in their language; the designer's name only when no text is found.
    const std::string key = SelfRoomController->GetKeyName();
    const std::string name = Translate(key);
    DescriptionLabel.Set(engine::Format(Translate("BuyRoomTitle"), name.empty() || name == key ? SelfRoomController->NameRoom : name));
}

void WindowBuyRoom::BuyRoom() {
    // A second press while the window slides out must not pay for the room again.
    if (!SelfRoomController || SelfRoomController->Purchased || !GameController::Instance) return;
    const auto price = RoomPrice(*SelfRoomController);
    if (!price || *price > GameController::Instance->CurrentCountMoney) return;
    GameController::Instance->SubtractMoney(*price);
    SelfRoomController->BuyMe();
    CloseWindow();
}

void WindowBuyRoom::CheckFields(const WindowBuyRoom&, engine::FieldCheck& check) {
    if (const auto* tables = check.Data<CheckedTables>())
        for (const char* key : {"BuyRoomTitle", "BuyRoomButton"}) tables->NeedsTranslation(check, "", key);
}

} // namespace game

#include "game/Game.h"

#include "game/config/RoomsController.h"
#include "game/economy/GameController.h"
#include "game/rooms/Room.h"
#include "game/schedule/ConcertController.h"
#include "game/rooms/RoomController.h"

namespace game {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameController>("GameController");
    registry.Register<RoomsController>("RoomsController");
    registry.Register<Room>("Room");
    registry.Register<RoomController>("RoomController");
    registry.Register<ConcertController>("ConcertController");
}

nlohmann::ordered_json DumpState(const engine::Scene& scene) {
    nlohmann::ordered_json state;
    nlohmann::ordered_json wallet = nlohmann::ordered_json::object();
    if (auto* gc = scene.FindComponent<GameController>()) {
        wallet["money"] = gc->CurrentCountMoney;
        wallet["audience"] = gc->CurrentCountAudience;
    }
    state["wallet"] = wallet;
    auto rooms = nlohmann::ordered_json::array();
    for (const Room* room : scene.FindComponents<Room>()) {
        rooms.push_back({{"type", TypeRoomName(room->TypeThisRoom)},
                         {"purchased", room->Purchased},
                         {"level", room->CurrentLevel},
                         {"revenue_money", room->GetCurrentMoneyRevenueRoom()},
                         {"revenue_audience", room->GetCurrenAudienceRevenueRoom()}});
    }
    state["rooms"] = rooms;
    return state;
}

void ResetStatics() {
    GameController::OnRefreshMoneyReceived.Clear();
    GameController::OnRefreshAudienceReceived.Clear();
    GameController::Instance = nullptr;
    RoomsController::Instance = nullptr;
    RoomController::Instance = nullptr;
    ConcertController::Instance = nullptr;
}

} // namespace game

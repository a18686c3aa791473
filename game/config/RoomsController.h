#pragma once
// Loads the six room tables and the equipment table once, at creation, for everyone to read.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "game/config/RoomConfig.h"
#include "game/config/RoomEquipmentConfig.h"
#include "game/config/TypeRoom.h"

namespace game {

class RoomsController : public engine::Component {
public:
    static inline engine::SceneSlot<RoomsController> Instance;

    std::vector<RoomConfig> InterviewRoom;
    std::vector<RoomConfig> CastingRoom;
    std::vector<RoomConfig> DanceRoom;
    std::vector<RoomConfig> Gym;
    std::vector<RoomConfig> Kithcen;
    std::vector<RoomConfig> Bedroom;
    std::vector<RoomEquipmentConfig> AllRoomEquipmentConfig;

    // The level rows of a room kind; null for a value outside the six.
    const std::vector<RoomConfig>* TableFor(TypeRoom _type) const;

    void Awake() override;

private:
    // A broken table stops the start; gives false after reporting it.
    bool GetRoomConfigFromServer(const std::string& _UrlJson, std::vector<RoomConfig>& _out);
    bool GetRoomEquipmentConfigFromServer(const std::string& _UrlJson, std::vector<RoomEquipmentConfig>& _out);
    bool LoadTableText(const std::string& _UrlJson, std::string& _text);
};

} // namespace game

#pragma once
// One kind of equipment: its room and its per-level prices, incomes and work times.
#include <optional>
#include <string>
#include <vector>

#include "engine/json/RecordFields.h"
#include "game/config/TypeRoom.h"

namespace game {

struct RoomEquipmentConfig {
    bool IncludedGame = false;
    TypeRoom CurrentTypeRoom = TypeRoom::casting;
    int ScalesForSort = 0;
    std::string NameWorkPlace;
    std::string NameTemplateWorkPlace;
    int CountObject = 0;
    int NeedLevel = 0;
    // Element i belongs to equipment level i. An absent array is not the same as an empty one.
    std::optional<std::vector<double>> AllPrice;
    std::optional<std::vector<double>> IncomeMoney;
    std::optional<std::vector<double>> IncomeAudience;
    std::optional<std::vector<float>> RoomCooldown;
    std::optional<std::vector<float>> WorkPlaceCooldown;
    std::optional<std::vector<std::string>> TalentsUpgrade;

    // The table names the kitchen and the dance room "cafeteria" and "dancehall"; any other text
    // leaves the room as it was.
    static void ApplyRoomText(RoomEquipmentConfig& row, const std::string& text);
    static bool IsRoomText(const std::string& text);
    static void DescribeFields(engine::RecordFields<RoomEquipmentConfig>& f);
    static void CheckRecord(const RoomEquipmentConfig& r, engine::RecordCheck& c);
};

} // namespace game

#pragma once
// One level row of a room table.
#include "engine/json/RecordFields.h"

namespace game {

struct RoomConfig {
    int Level = 0;
    float PlaceTimer = 0;      // casting podium's work time at this level
    double IncomeMoney = 0;
    double IncomeAudience = 0;
    double Price = 0;          // first row: the room's price; every row: the upgrade to the next level

    static void DescribeFields(engine::RecordFields<RoomConfig>& f) {
        f.Add("Level", &RoomConfig::Level)
            .Add("PlaceTimer", &RoomConfig::PlaceTimer)
            .Add("IncomeMoney", &RoomConfig::IncomeMoney)
            .Add("IncomeAudience", &RoomConfig::IncomeAudience)
            .Add("Price", &RoomConfig::Price)
            .Alias("Podium_timer", &RoomConfig::PlaceTimer)
            .Alias("Casting_income_money", &RoomConfig::IncomeMoney)
            .Alias("casting_income_audience", &RoomConfig::IncomeAudience)
            .Alias("Interview_income_money", &RoomConfig::IncomeMoney)
            .Alias("Interview_income_audience", &RoomConfig::IncomeAudience)
            .Alias("cost", &RoomConfig::Price);
    }
    // Without a price the level is free, a negative one pays the player for buying; a podium timer of
    // zero casts every frame.
    static void CheckRecord(const RoomConfig& r, engine::RecordCheck& c);
};

} // namespace game

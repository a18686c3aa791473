/*
 * Maps an equipment row's JSON onto its fields. Most fields answer to two keys, the member's own
 * name and the table's own, and both write the same member. The room is the exception: it comes
 * either as a number or as a text, each through its own reader, and the text is matched by a chain
 * of comparisons whose names a separate check repeats.
 */
#include "game/config/RoomEquipmentConfig.h"

namespace game {

void RoomEquipmentConfig::ApplyRoomText(RoomEquipmentConfig& row, const std::string& text) {
    if (text == "casting") row.CurrentTypeRoom = TypeRoom::casting;
    if (text == "interview") row.CurrentTypeRoom = TypeRoom::interview;
    if (text == "bedroom") row.CurrentTypeRoom = TypeRoom::bedroom;
    if (text == "gym") row.CurrentTypeRoom = TypeRoom::gym;
    if (text == "dancehall") row.CurrentTypeRoom = TypeRoom::danceRoom;
    if (text == "cafeteria") row.CurrentTypeRoom = TypeRoom::kithcen;
}

bool RoomEquipmentConfig::IsRoomText(const std::string& text) {
    // These six names must stay the same as those in ApplyRoomText: a name known only here would
    // pass the test in CheckRecord and still leave the room unchanged.
    for (const char* known : {"casting", "interview", "bedroom", "gym", "dancehall", "cafeteria"})
        if (text == known) return true;
    return false;
}

void RoomEquipmentConfig::DescribeFields(engine::RecordFields<RoomEquipmentConfig>& f) {
    using R = RoomEquipmentConfig;
    f.Add("IncludedGame", &R::IncludedGame)
        .Custom("CurrentTypeRoom",
                [](R& r, const engine::Json& v) {
                    if (!v.is_number_integer()) engine::FieldError::Expected("a room number", v);
                    // The number is the enumerator's value, so 4 is kithcen and 5 danceRoom;
                    // renumbering TypeRoom would change what such rows mean.
                    r.CurrentTypeRoom = static_cast<TypeRoom>(v.get<int>());
                })
        .Add("ScalesForSort", &R::ScalesForSort)
        .Add("NameWorkPlace", &R::NameWorkPlace)
        .Add("NameTemplateWorkPlace", &R::NameTemplateWorkPlace)
        .Add("CountObject", &R::CountObject)
        .Add("NeedLevel", &R::NeedLevel)
        .Add("AllPrice", &R::AllPrice)
        .Add("IncomeMoney", &R::IncomeMoney)
        .Add("IncomeAudience", &R::IncomeAudience)
        .Add("RoomCooldown", &R::RoomCooldown)
        .Add("WorkPlaceCooldown", &R::WorkPlaceCooldown)
        .Add("TalentsUpgrade", &R::TalentsUpgrade)
        .Alias("is_off", &R::IncludedGame)
        .Custom("room",
                [](R& r, const engine::Json& v) {
                    if (!v.is_string()) engine::FieldError::Expected("a room name", v);
                    // An unknown name raises nothing here; CheckRecord finds it from the raw text.
                    ApplyRoomText(r, v.get<std::string>());
                })
        .Alias("id", &R::NameWorkPlace)
        .Alias("prefab", &R::NameTemplateWorkPlace)
        .Alias("count", &R::CountObject)
        .Alias("room_level_lock", &R::NeedLevel)
        .Alias("price", &R::AllPrice)
        .Alias("income_money", &R::IncomeMoney)
        .Alias("income_audience", &R::IncomeAudience)
        .Alias("room_speed_upd", &R::RoomCooldown)
        .Alias("speed_upd", &R::WorkPlaceCooldown)
        .Alias("talent_upgrade", &R::TalentsUpgrade);
}

} // namespace game

/*
 * Hands out random waiting positions, by room kind, from lists that designers fill. Each request
 * ends in Draw, which picks one slot and returns its position, or nothing when there is no point
 * in it. CheckFields examines the room kinds' lists ahead of play and reports those that would
 * leave people standing.
 */
#include "game/people/LocationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "game/config/CheckedTables.h"
#include "game/rooms/Equipment.h"

namespace game {

void LocationController::DescribeFields(engine::Fields<LocationController>& f) {
    f.Add("ExitPlace", &LocationController::ExitPlace)
        .Add("AllLoafInsidePoint", &LocationController::AllLoafInsidePoint)
        .Add("AllWaitInterviewPoints", &LocationController::AllWaitInterviewPoints)
        .Add("AllWaitcCastingPoints", &LocationController::AllWaitcCastingPoints)
        .Add("AllWaitKithcenPoints", &LocationController::AllWaitKithcenPoints)
        .Add("AllWaitGymPoints", &LocationController::AllWaitGymPoints)
        .Add("AllWaitDanceRoomPoints", &LocationController::AllWaitDanceRoomPoints)
        .Add("AllWaitBedroomPoints", &LocationController::AllWaitBedroomPoints);
}

std::optional<glm::vec3> LocationController::GetRandomWaitPointInRoom(TypeRoom _typeRoom) {
    switch (_typeRoom) {
    case TypeRoom::casting: return Draw(AllWaitcCastingPoints, "AllWaitcCastingPoints");
    case TypeRoom::interview: return Draw(AllWaitInterviewPoints, "AllWaitInterviewPoints");
    case TypeRoom::bedroom: return Draw(AllWaitBedroomPoints, "AllWaitBedroomPoints");
    case TypeRoom::gym: return Draw(AllWaitGymPoints, "AllWaitGymPoints");
    case TypeRoom::kithcen: return Draw(AllWaitKithcenPoints, "AllWaitKithcenPoints");
    case TypeRoom::danceRoom: return Draw(AllWaitDanceRoomPoints, "AllWaitDanceRoomPoints");
    }
    return GetRandomLoafInsidePoint();
}

std::optional<glm::vec3> LocationController::GetRandomLoafInsidePoint() {
    return Draw(AllLoafInsidePoint, "AllLoafInsidePoint");
}

std::optional<glm::vec3> LocationController::Draw(const std::vector<engine::GameObject*>& _points,
                                                  const char* _listName) {
    // The empty test comes first because an index is drawn from 0 up to, but not including, the
    // size. There is one draw and no second try: if one of three slots is null, about one call in
    // three returns nothing.
    if (!_points.empty()) {
        // An entry left empty in the scene counts as no point, like an empty list.
        if (auto* point = _points[static_cast<std::size_t>(random().Range(0, static_cast<int>(_points.size())))])
            return point->Position();
    }
    // The list's own address is the key, and insert reports true only the first time, so a list
    // polled again and again leaves a single line in the log.
    if (reportedEmpty_.insert(&_points).second)
        Log(gameObject()->Name() + ": LocationController." + _listName +
            " has no waiting point to draw; people stay where they stand");
    return std::nullopt;
}

void LocationController::CheckFields(const LocationController& self, engine::FieldCheck& check) {
    if (!check.Whole()) return;
    // People without equipment loaf towards the first five room kinds; the dance room's points are drawn
    // only for its own equipment.
    bool danceRoomEquipment = false;
    // Without the tables, or when no id matches a dance room row, the flag stays false and the
    // dance room's list goes unchecked.
    if (const auto* tables = check.Data<CheckedTables>())
        for (const Equipment* e : check.scene().FindComponents<Equipment>())
            if (const RoomEquipmentConfig* row = e->Id.empty() ? nullptr : tables->Row(e->Id))
                danceRoomEquipment = danceRoomEquipment || row->CurrentTypeRoom == TypeRoom::danceRoom;
    // A null list pointer means the field is not to be checked.
    const std::pair<const char*, const std::vector<engine::GameObject*>*> lists[] = {
        {"AllWaitcCastingPoints", &self.AllWaitcCastingPoints},
        {"AllWaitInterviewPoints", &self.AllWaitInterviewPoints},
        {"AllWaitBedroomPoints", &self.AllWaitBedroomPoints},
        {"AllWaitGymPoints", &self.AllWaitGymPoints},
        {"AllWaitKithcenPoints", &self.AllWaitKithcenPoints},
        {"AllWaitDanceRoomPoints", danceRoomEquipment ? &self.AllWaitDanceRoomPoints : nullptr},
    };
    for (const auto& [field, list] : lists) {
        if (!list) continue;
        bool any = false;
        // Null slots do not count, so a list of two empty slots is reported just like a list of
        // none.
        for (const auto* p : *list) any = any || p;
        if (!any) check.Fault(field, "empty; people loafing towards this room stand still");
    }
}

} // namespace game

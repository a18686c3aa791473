#include "game/people/LocationController.h"

#include "engine/core/Host.h"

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
    if (!_points.empty()) {
        // An entry left empty in the scene counts as no point, like an empty list.
        if (auto* point = _points[static_cast<std::size_t>(random().Range(0, static_cast<int>(_points.size())))])
            return point->Position();
    }
    if (reportedEmpty_.insert(&_points).second)
        Log(gameObject()->Name() + ": LocationController." + _listName +
            " has no waiting point to draw; people stay where they stand");
    return std::nullopt;
}

} // namespace game

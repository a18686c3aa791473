#pragma once
// The exit and the waiting points people loaf between: one general list and one per room kind.
#include <optional>
#include <set>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "game/config/TypeRoom.h"

namespace game {

class LocationController : public engine::Component {
public:
    static inline engine::SceneSlot<LocationController> Instance;

    // Designer values.
    engine::GameObject* ExitPlace = nullptr;
    std::vector<engine::GameObject*> AllLoafInsidePoint;
    std::vector<engine::GameObject*> AllWaitInterviewPoints;
    std::vector<engine::GameObject*> AllWaitcCastingPoints;
    std::vector<engine::GameObject*> AllWaitKithcenPoints;
    std::vector<engine::GameObject*> AllWaitGymPoints;
    std::vector<engine::GameObject*> AllWaitDanceRoomPoints;
    std::vector<engine::GameObject*> AllWaitBedroomPoints;

    static void DescribeFields(engine::Fields<LocationController>& f);
    static void CheckFields(const LocationController& self, engine::FieldCheck& check);

    // One point of the room kind's list, uniformly; a value outside the six draws from AllLoafInsidePoint.
    // None when that list is empty (logged once per list): the caller leaves the person where it stands.
    std::optional<glm::vec3> GetRandomWaitPointInRoom(TypeRoom _typeRoom);
    std::optional<glm::vec3> GetRandomLoafInsidePoint();

    void Awake() override { Instance.Claim(this, scene()); }

private:
    std::optional<glm::vec3> Draw(const std::vector<engine::GameObject*>& _points, const char* _listName);
    std::set<const void*> reportedEmpty_;
};

} // namespace game

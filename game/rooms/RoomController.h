/*
 * Holds pointers to six rooms, filled from scene data under the names given in DescribeFields, and
 * claims the scene's slot in Awake. It has no logic of its own: callers go through Instance and
 * read the Room they need.
 */
#pragma once
// The six rooms by name, for whoever asks whether a room is bought.
#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "game/rooms/Room.h"

namespace game {

class RoomController : public engine::Component {
public:
    static inline engine::SceneSlot<RoomController> Instance;

    // A pointer stays null until the scene data fills it.
    Room* Gym = nullptr;
    Room* Danceroom = nullptr;
    Room* Interview = nullptr;
    Room* Casting = nullptr;
    Room* Bedroom = nullptr;
    Room* Kithcen = nullptr;

    static void DescribeFields(engine::Fields<RoomController>& f) {
        f.Add("Gym", &RoomController::Gym)
            .Add("Danceroom", &RoomController::Danceroom)
            .Add("Interview", &RoomController::Interview)
            .Add("Casting", &RoomController::Casting)
            .Add("Bedroom", &RoomController::Bedroom)
            .Add("Kithcen", &RoomController::Kithcen);
    }

    void Awake() override { Instance.Claim(this, scene()); }
};

} // namespace game

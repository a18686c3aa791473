#pragma once
// The casting podium: calls the front guest of the waiting line, lets the candidate dance for the casting
// room's time, pays that row's income and makes the candidate a member of the team.
#include "game/rooms/Equipment.h"

namespace game {

struct RoomConfig;

class PodiumEntity : public Equipment {
public:
    Room* ParentRoom = nullptr;  // designer value: the casting room; nobody is called while it is not bought

    static void DescribeFields(engine::Fields<PodiumEntity>& f) {
        DescribeEquipmentFields(f);
        f.Add("ParentRoom", &PodiumEntity::ParentRoom);
    }
    static void CheckFields(const PodiumEntity& self, engine::FieldCheck& check);

    // Only the casting cycle: the podium shows no upgrade stages.
    void InitMe() override;
    engine::Routine UpdateLogic() override;

    // The casting table's row for a level; past the last row, the last one. Null before the tables are loaded.
    static const RoomConfig* CastingRow(int _level);
};

} // namespace game

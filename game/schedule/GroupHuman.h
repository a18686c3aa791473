#pragma once
// One group of a day task: the equipment its members may use, in order of preference, and the members
// the last distribution put into it. The first equipment's room is the room whose revenue the group earns.
#include <vector>

namespace game {

class Equipment;
class Human;

struct GroupHuman {
    std::vector<Equipment*> AllAvailableEquipments;
    std::vector<Human*> AllHuman;
};

} // namespace game

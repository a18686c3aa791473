#pragma once
// The day schedule: a clock of repeating periods; each period's task sends the
// team's members to equipment and pays for the finished work.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Equipment;
class Human;

class ScheduleDayController : public engine::Component {
public:
    static inline ScheduleDayController* Instance = nullptr;

    // Every member of the team; the spawner and the casting podium append here.
    std::vector<Human*> AllAvailableHuman;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace game

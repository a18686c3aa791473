#pragma once
// The registry of people: the team's members of this run and the number of candidates still to be cast.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"

namespace game {

class Human;

class HumanController : public engine::Component {
public:
    static inline engine::SceneSlot<HumanController> Instance;

    // Members recreated at start and candidates cast in this run, in order of joining.
    std::vector<Human*> AllNewbies;
    // Candidates on the street or in the line: the spawner adds, the casting podium takes away.
    int CountAllNewbies = 0;  // designer value
    // NOTE: declared for the star ranks to come; nothing fills or reads them yet.
    std::vector<Human*> AllStars;
    std::vector<Human*> AllSuperstars;
    std::vector<Human*> AllTeam;

    // Its part of the state dump: "candidates".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump) {
        const auto* registry = scene.FindComponent<HumanController>();
        dump["candidates"] = registry ? registry->CountAllNewbies : 0;
    }
    static void DescribeFields(engine::Fields<HumanController>& f) {
        f.Add("CountAllNewbies", &HumanController::CountAllNewbies);
    }

    void AddNewbies(Human* _human) { AllNewbies.push_back(_human); }

    void Awake() override { Instance.Claim(this, scene()); }
};

} // namespace game

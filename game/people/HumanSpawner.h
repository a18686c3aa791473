#pragma once
// Brings candidates in from the street while the studio has room for them, and keeps the size of the
// team across runs by recreating that many members inside the studio at start.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"

namespace game {

class HumanSpawner : public engine::Component {
public:
    static inline engine::SceneSlot<HumanSpawner> Instance;

    // Designer values.
    std::string HumanTemplate;       // the person template; its root carries a Human and the tag "Human"
    std::string DebugHumanTemplate;  // NOTE: kept for the designers; nothing is made from it
    std::vector<engine::GameObject*> SpawnPonts;        // on the street
    std::vector<engine::GameObject*> SpawnPontsInside;  // inside the studio, for recreated members

    int CountHumanPassedCasting = 0;  // members of the team

    // Its part of the state dump: "team_size".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<HumanSpawner>& f);
    static void CheckFields(const HumanSpawner& self, engine::FieldCheck& check);

    void SavePrefs();
    void LoadPrefs();
    // Candidates and members together stay below this, by which of the gym, dance and interview rooms are bought.
    static int CurrentLimit();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;

private:
    engine::Routine SpawnLogicUpdate();
    engine::GameObject* SpawnHuman();
    void SpawnNewbies();
    // A person from the template at a point drawn from `_points`; null (and a log line) when either is missing.
    engine::GameObject* Create(const std::vector<engine::GameObject*>& _points, const char* _listName,
                               int _spread = -1);
    std::set<std::string> reported_;
    std::vector<std::size_t> insideOrder_;  // the inside points in the order the team comes back to them
    int restored_ = 0;
    std::array<int, 3> lastLogged_{-1, -1, -1};  // candidates, members, limit: logged when they change
};

} // namespace game

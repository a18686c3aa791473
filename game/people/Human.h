#pragma once
// A person of the studio: a candidate from the street or a member of the team.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"
#include "game/people/HumanMovementState.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
} // namespace engine

namespace game {

class Equipment;
class HumanEmoji;
struct NewbieConfig;

class Human : public engine::Component {
public:
    bool IsTestHuman = false;                      // designer: takes free equipment instead of queuing
    const NewbieConfig* SelfNewbieConfig = nullptr;  // shared with the profile table
    bool PassedCasting = false;
    bool PassedInterview = false;
    bool IsTutor = false;                          // designer: hidden until the tutorial shows it
    engine::NavMeshAgent* NMA = nullptr;
    engine::GameObject* TargetPos = nullptr;       // followed every frame while set and the agent is on
    engine::Animator* _Animator = nullptr;
    std::vector<std::string> IdleAnimationName;
    static inline const std::string WalkingAnimationName = "An_Char_Walk_2";
    static inline const std::string WinAnimationName = "An_Char_Fan_1";
    static inline const std::string LoseAnimationName = "An_Char_Bad_Trip";
    static inline const std::string SitAnimationName = "An_Char_Sit_Down";
    static const std::vector<std::string> AllDanceAnimationName;
    bool IsWalk = false;
    HumanMovementState CurrentState = HumanMovementState::none;
    HumanEmoji* _HumanEmoji = nullptr;
    Equipment* SelectedEquipmentPlace = nullptr;
    // Called to the concert's show: the day sends it nowhere and it loafs nowhere until the show is over.
    bool AtShow = false;
    engine::GameObject* Barbell = nullptr;

    // Its part of the state dump: "people".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<Human>& f);

    void SwitchStateNMA(bool _state);
    bool StateNMA() const { return stateNMA_; }
    void GetStartParameters();
    void GoToWaitingLine();
    engine::Routine Loaf();
    void StartLoaf(const glm::vec3& _pos);
    void PlayAnimationByName(const std::string& _name);
    void PlayIdle();
    void PlayCastingAnimation();
    void PlaySitAnimation();
    void GetFreeWorkPlace();
    void LeaveToLocation();

    void Start() override;
    void Update() override;

private:
    engine::Routine FakeEmojiUpdate();
    engine::Routine LeaveLocation();
    bool stateNMA_ = true;
    // The walk flag's slot on the animator it was found on.
    const engine::Animator* walkSlotOn_ = nullptr;
    std::size_t walkSlot_ = 0;
};

} // namespace game

#pragma once
// The day schedule: a clock of equal task periods. When a period ends, the task that ended pays each of its
// groups the revenue of the group's room, and the next task sends the team's members to equipment.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"
#include "game/localization/LanguageSubscription.h"
#include "game/schedule/Task.h"
#include "game/ui/TextLabel.h"

namespace game {

class Equipment;
class Human;

class ScheduleDayController : public engine::Component {
public:
    static inline engine::SceneSlot<ScheduleDayController> Instance;

    // Designer plans; which one is in use follows the purchase of the gym, dance room and interview room.
    std::vector<Task> AllDayTaskForGym;
    std::vector<Task> AllDayTaskForGymAndDanceroom;
    std::vector<Task> AllDayTask;
    // Every member of the team; the spawner, the casting podium and the tutorial append here.
    std::vector<Human*> AllAvailableHuman;
    int CurrentIdDayTask = 0;  // 1-based within the plan in use; 0 before the first task change

    // The task's name (a translation key) and the seconds left, kept as texts for the dump and shown on the
    // designer's labels when the scene gives them, the name in the player's language.
    std::string NameTaskLabelText;
    std::string TimerLabelText;
    TextLabel NameTaskLabel;
    TextLabel TimerLabel;

    // Its part of the state dump: "day", without its concert.
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<ScheduleDayController>& f);
    static void CheckFields(const ScheduleDayController& self, engine::FieldCheck& check);

    void Init();
    void DistributorTask();
    // Sends a member without equipment to the first free piece of its group in the task under way.
    void ReturnToWork(Human* _member);

    float GetCurrentTime() const { return CurrentTime; }
    float GetTimeForTask() const { return TimeForTask; }
    int GetCountDayTask() const { return CountDayTask; }
    const std::vector<Task>* PlanInUse() const { return tempDayTask; }
    // "gym", "gym_and_danceroom", "all", or empty for none.
    std::string PlanInUseName() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    LanguageSubscription language_;
    void RewardEndedTask();
    void ShowTaskName();
    // Keeps CurrentIdDayTask on a task of `_plan` (a shorter plan, or one of a single task, can leave it past
    // the end) and returns that task.
    Task& CurrentTaskOf(std::vector<Task>& _plan);

    float DayTime = 440;
    int CountDayTask = 10;
    float TimeForTask = 0;
    float CurrentTime = 0;
    std::vector<Task>* tempDayTask = nullptr;
    double shownSeconds_ = -1e300;  // the whole seconds the timer text was written for
};

} // namespace game

/*
 * Divides the day into equal periods, one for each task of the plan in use, pays for a task when
 * its period ends and sends the members to the equipment of the next. Update keeps the clock and
 * at the end of a period calls RewardEndedTask, moves the task number on and calls
 * DistributorTask. That order matters, because the reward reads the plan and number of the period
 * just ended and DistributorTask replaces the plan. The plan follows from the rooms bought at that
 * moment, so it can change from one period to the next. ReturnToWork and the state dump read the
 * same plan and number.
 */
#include "game/schedule/ScheduleDayController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/text/Format.h"
#include "engine/text/NumericText.h"
#include "game/config/CheckedTables.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/people/PodiumEntity.h"
#include "game/rooms/Equipment.h"
#include "game/rooms/RoomController.h"
#include "game/ui/FeedbackRequests.h"

namespace game {

namespace {
// Also the translation key of the label before the first task.
constexpr const char* kStartDayText = "Start Day";
// The reward needs this many equipments in a task's first group before any group of the task pays.
constexpr std::size_t kRewardMinEquipments = 2;

bool Bought(const Room* _room) { return _room && _room->Purchased; }

// Free for a new member: bought, awake (an unbought piece sleeps and never runs its work cycle) and not busy.
bool CanTake(const Equipment* _e) {
    return _e && _e->Purchased && _e->gameObject()->ActiveInHierarchy() && !_e->IsBusy;
}
} // namespace

void ScheduleDayController::DescribeFields(engine::Fields<ScheduleDayController>& f) {
    f.Custom("AllDayTaskForGym", TaskListField(&ScheduleDayController::AllDayTaskForGym))
        .Custom("AllDayTaskForGymAndDanceroom", TaskListField(&ScheduleDayController::AllDayTaskForGymAndDanceroom))
        .Custom("AllDayTask", TaskListField(&ScheduleDayController::AllDayTask));
    AddLabel(f, "NameTaskLabel", &ScheduleDayController::NameTaskLabel);
    AddLabel(f, "TimerLabel", &ScheduleDayController::TimerLabel);
}

void ScheduleDayController::Awake() {
    Instance.Claim(this, scene());
    NameTaskLabelText = kStartDayText;
    ShowTaskName();
}

void ScheduleDayController::Start() {
    // Again now that the interface language is known for certain, and after every change of it.
    ShowTaskName();
    language_.Follow([this] { ShowTaskName(); });
    Init();
}

void ScheduleDayController::ShowTaskName() {
    // An empty name clears the label and is not looked up as a translation key.
    NameTaskLabel.Set(NameTaskLabelText.empty() ? std::string() : Translate(NameTaskLabelText));
}

void ScheduleDayController::Init() {
    // 0 stands for the stretch before the first distribution, when no task is running yet.
    CurrentIdDayTask = 0;
    TimeForTask = DayTime / static_cast<float>(CountDayTask);
    // The clock starts halfway, so the first distribution comes after half a period: with a period
    // of 30 seconds, after 15.
    CurrentTime = TimeForTask * 0.5f;
}

// The plan is recognised by its address, so tempDayTask must point at one of the three lists
// themselves and not at a copy.
std::string ScheduleDayController::PlanInUseName() const {
    if (tempDayTask == &AllDayTaskForGym) return "gym";
    if (tempDayTask == &AllDayTaskForGymAndDanceroom) return "gym_and_danceroom";
    if (tempDayTask == &AllDayTask) return "all";
    return {};
}

void ScheduleDayController::Update() {
    CurrentTime += time().deltaTime;
    // The label shows whole seconds: written again only when the second changes.
    const double seconds = std::floor(TimeForTask - CurrentTime);
    if (CurrentIdDayTask >= 0 && seconds != shownSeconds_) {
        TimerLabelText = engine::FormatGeneral(seconds, host().culture, engine::kFloatGeneralDigits);
        shownSeconds_ = seconds;
    }
    TimerLabel.Set(TimerLabelText);
    if (CurrentTime > TimeForTask) {
        // The opening stretch counts as task 1. Nothing is paid for it, since no plan is set yet,
        // and the step below then moves on to task 2 if CountDayTask is at least 2.
        if (CurrentIdDayTask <= 0) CurrentIdDayTask = 1;
        RewardEndedTask();
        // The time by which the frame overran is dropped, so one Update ends at most one period
        // however long the frame was.
        CurrentTime = 0;
        CurrentIdDayTask += 1;
        // With four tasks the number goes 4, 5, then back to 1. The count is still that of the
        // ended period; if the next plan is shorter, CurrentTaskOf corrects the number.
        if (CurrentIdDayTask > CountDayTask) CurrentIdDayTask = 1;
        DistributorTask();
    }
}

// The plan must have at least one task; callers check that first. Numbers start at 1, and one
// outside the plan is set back to 1 for good, not just for this call: number 4 in a plan of three
// tasks becomes 1.
Task& ScheduleDayController::CurrentTaskOf(std::vector<Task>& _plan) {
    if (CurrentIdDayTask < 1 || static_cast<std::size_t>(CurrentIdDayTask) > _plan.size()) CurrentIdDayTask = 1;
    return _plan[static_cast<std::size_t>(CurrentIdDayTask - 1)];
}

void ScheduleDayController::RewardEndedTask() {
    const std::string planName = PlanInUseName();
    Log("DistributorTask");
    Log(planName.empty() ? "null" : planName);
    // No plan was in use, as before the first distribution or without a gym, so the period pays
    // nothing.
    if (!tempDayTask || tempDayTask->empty()) return;

    const Task& task = CurrentTaskOf(*tempDayTask);
    if (task.AllGroupHuman.empty()) {
        Log("Task " + std::to_string(CurrentIdDayTask) + " \"" + task.TaskName + "\" has no groups: nothing to pay");
        return;
    }
    const std::size_t firstGroupEquipments = task.AllGroupHuman.front().AllAvailableEquipments.size();
    Log(std::to_string(tempDayTask->size()) + " " + std::to_string(task.AllGroupHuman.size()) + " " +
        std::to_string(firstGroupEquipments) + " " + task.TaskName);
    if (firstGroupEquipments < kRewardMinEquipments) return;

    for (std::size_t g = 0; g < task.AllGroupHuman.size(); ++g) {
        const auto& equipments = task.AllGroupHuman[g].AllAvailableEquipments;
        // The first entry alone decides the room. If it is empty the group goes unpaid, even when
        // later entries have a room.
        Room* room = !equipments.empty() && equipments.front() ? equipments.front()->SelfRoomController : nullptr;
        if (!room) {
            Log("Task \"" + task.TaskName + "\" group " + std::to_string(g + 1) + " names no room: nothing paid");
            continue;
        }
        // The group earns the sum of the room's three figures: 10, 5 and 20 pay 35. Who worked
        // there is not looked at, and a room named by two groups is paid once for each.
        const double money = room->CurrentMoney + room->StartMoneyRevenueFromEquipment +
                             room->CurrentMoneyRevenueFromEquipment;
        Log("money " + engine::FormatGeneral(money, host().culture));
        const double audience = room->CurrenAudience + room->StartAudienceRevenueFromEquipment +
                                room->CurrenAudienceRevenueFromEquipment;
        Log("audience " + engine::FormatGeneral(audience, host().culture));
        if (GameController::Instance) {
            GameController::Instance->AddIncome(money, audience);
        }
        // The effect hides itself when it is done.
        if (room->EffectVFX) {
            room->EffectVFX->SetActive(true);
            SoundRequests::Request(SoundType::Reward);
        }
    }
}

void ScheduleDayController::DistributorTask() {
    // Cleared first, so that each early return before a plan is chosen leaves none in use: the
    // coming period then pays nothing and ReturnToWork does nothing.
    tempDayTask = nullptr;
    const RoomController* rooms = RoomController::Instance;
    const bool gym = rooms && Bought(rooms->Gym);
    const bool danceroom = rooms && Bought(rooms->Danceroom);
    const bool interview = rooms && Bought(rooms->Interview);
    std::vector<Task>* plan = nullptr;
    // Without the gym there is no plan, whatever else is bought. The dance room is asked about
    // before the interview room, so gym and interview without the dance room still use the gym
    // plan.
    if (gym && !danceroom) plan = &AllDayTaskForGym;
    else if (gym && !interview) plan = &AllDayTaskForGymAndDanceroom;
    else if (gym) plan = &AllDayTask;
    if (!plan) return;
    // An empty plan would make the period endless; the day goes on as with no plan.
    if (plan->empty()) {
        Log("The day plan for the bought rooms has no tasks: nobody is sent to work");
        return;
    }
    tempDayTask = plan;

    CountDayTask = static_cast<int>(plan->size());
    // The day keeps its length and the periods share it: a day of 120 seconds gives 40 each with
    // three tasks and 30 with four.
    TimeForTask = DayTime / static_cast<float>(CountDayTask);
    Log(" " + engine::FormatArgument(gym) + " " + engine::FormatArgument(danceroom) + " " +
        engine::FormatArgument(interview));

    std::vector<Human*> members;
    std::string ids;
    for (Human* h : AllAvailableHuman) {
        if (!h) continue;
        // Empty entries are left out here so that the shares below are worked out from real
        // members.
        members.push_back(h);
        ids += (ids.empty() ? "" : " ") + std::to_string(h->gameObject()->InstanceId());
    }
    Log("[" + ids + "] " + std::to_string(CurrentIdDayTask) + " " + std::to_string(members.size()));
    // The plan stays in use, so the period is still paid when it ends even though nobody was sent.
    if (members.empty()) return;

    Task& task = CurrentTaskOf(*plan);
    NameTaskLabelText = task.TaskName;
    ShowTaskName();
    if (task.AllGroupHuman.empty()) {
        Log("Task " + std::to_string(CurrentIdDayTask) + " \"" + task.TaskName + "\" has no groups: nobody is sent");
        return;
    }
    auto& groups = task.AllGroupHuman;
    const std::size_t n = members.size(), g = groups.size();
    // Seven members in three groups give a share of 2 and groups of 2, 2 and 3. Two members in
    // three groups give a share of 0; the test below then holds after every member, so the groups
    // get 1, 1 and 0.
    const std::size_t share = n / g;
    Log(std::to_string(share) + " " + std::to_string(n - share * g));

    // The lists live in the plan and are still filled from the last time this task came round;
    // without clearing, members would be listed again each day.
    for (auto& group : groups) group.AllHuman.clear();
    // Each group in turn takes `share` members; whoever is left over joins the last group.
    std::size_t j = 0, i = 0;
    for (Human* member : members) {
        ++i;
        // Once every group has had its share, j equals g, and the index is held at the last group.
        groups[j < g ? j : g - 1].AllHuman.push_back(member);
        if (i >= share) {
            i = 0;
            ++j;
        }
    }

    for (auto& group : groups)
        for (Human* member : group.AllHuman) {
            // At the concert's show: it comes back to its group's equipment when the show ends.
            if (member->AtShow) continue;
            Equipment* place = nullptr;
            // Takes the first free piece in the group's order of preference. CanTake is asked anew
            // for each member, so a piece that has become busy meanwhile is passed over.
            for (Equipment* e : group.AllAvailableEquipments)
                if (CanTake(e)) {
                    place = e;
                    break;
                }
            if (place) place->UseIt(member);
            // Written even when nothing was free, so the member does not keep the piece of the
            // last period. ReturnToWork also relies on null meaning without equipment.
            member->SelectedEquipmentPlace = place;
        }
}

void ScheduleDayController::ReturnToWork(Human* _member) {
    // A member that still has a piece, such as one that spent the show finishing its round, is
    // left where it is. The test for an empty plan is what CurrentTaskOf requires.
    if (!_member || _member->SelectedEquipmentPlace || !tempDayTask || tempDayTask->empty()) return;
    for (GroupHuman& group : CurrentTaskOf(*tempDayTask).AllGroupHuman) {
        // Membership comes from the last distribution, which lists members at the show too, so
        // they find their group again even if the task changed during the concert.
        if (std::find(group.AllHuman.begin(), group.AllHuman.end(), _member) == group.AllHuman.end()) continue;
        for (Equipment* e : group.AllAvailableEquipments)
            if (CanTake(e)) {
                e->UseIt(_member);
                _member->SelectedEquipmentPlace = e;
                return;
            }
        // The distribution puts each member in a single group, so the search ends here. With
        // nothing free the member waits for the next distribution.
        return;
    }
}

void ScheduleDayController::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    // Stays an empty object when the scene has no schedule, so "day" is present in the dump either
    // way.
    engine::StateDump day = engine::StateDump::object();
    if (const auto* schedule = scene.FindComponent<ScheduleDayController>()) {
        day["task"] = schedule->CurrentIdDayTask;
        day["time_in_period"] = schedule->GetCurrentTime();
        const std::string plan = schedule->PlanInUseName();
        day["plan"] = plan.empty() ? engine::StateDump(nullptr) : engine::StateDump(plan);
        auto groups = engine::StateDump::array();
        const auto* tasks = schedule->PlanInUse();
        const int at = schedule->CurrentIdDayTask;
        // The number is checked here rather than through CurrentTaskOf, which could change it; a
        // dump must leave the game as it was. Before the first task the number is 0 and the groups
        // stay empty.
        if (tasks && at >= 1 && static_cast<std::size_t>(at) <= tasks->size())
            for (const GroupHuman& group : (*tasks)[static_cast<std::size_t>(at - 1)].AllGroupHuman) {
                auto members = engine::StateDump::array();
                for (const Human* member : group.AllHuman)
                    if (member) members.push_back(member->gameObject()->InstanceId());
                groups.push_back(members);
            }
        day["groups"] = groups;
    }
    dump["day"] = day;
}

void ScheduleDayController::CheckFields(const ScheduleDayController& self, engine::FieldCheck& check) {
    const std::pair<const char*, const std::vector<Task>*> plans[] = {
        {"AllDayTaskForGym", &self.AllDayTaskForGym},
        {"AllDayTaskForGymAndDanceroom", &self.AllDayTaskForGymAndDanceroom},
        {"AllDayTask", &self.AllDayTask},
    };
    const auto* tables = check.Data<CheckedTables>();
    // The task label shows each task's name, and "Start Day" before the first, in the player's language.
    if (tables && self.NameTaskLabel) tables->NeedsTranslation(check, "NameTaskLabel", kStartDayText);
    for (const auto& [field, plan] : plans) {
        for (const Task& task : *plan)
            if (tables && !task.TaskName.empty()) tables->NeedsTranslation(check, "TaskName", task.TaskName);
        if (!check.Whole()) continue;
        if (plan->empty()) check.Fault(field, "no tasks; with these rooms bought nobody is sent to work");
        for (std::size_t t = 0; t < plan->size(); ++t) {
            const Task& task = (*plan)[t];
            const std::string at = "task " + std::to_string(t + 1) + " \"" + task.TaskName + "\"";
            if (task.AllGroupHuman.empty()) {
                check.Fault(field, at + " has no groups; it pays and hands out nothing");
                // The next step reads the first group, which does not exist here.
                continue;
            }
            const std::size_t first = task.AllGroupHuman.front().AllAvailableEquipments.size();
            // The same limit RewardEndedTask applies, so a task that would run without ever paying
            // is reported beforehand. Only the first group's list counts, not the total over the
            // groups.
            if (first < kRewardMinEquipments)
                check.Fault(field, at + ": its first group lists " + std::to_string(first) +
                                       " equipment; the task pays no room revenue unless it lists two");
            for (std::size_t g = 0; g < task.AllGroupHuman.size(); ++g)
                for (const Equipment* e : task.AllGroupHuman[g].AllAvailableEquipments)
                    if (dynamic_cast<const PodiumEntity*>(e))
                        check.Fault(field, at + ", group " + std::to_string(g + 1) +
                                               ": lists the casting podium; a member sent there is never cast and stops the casting");
        }
    }
}

} // namespace game

// The day schedule: the clock and its labels, the plan the bought rooms choose, sharing members among a
// task's groups, handing out equipment, and the reward at the end of a task.
#include <gmock/gmock.h>

#include "engine/scene/SceneError.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/economy/GameController.h"
#include "game/localization/LocalizationController.h"
#include "game/people/Human.h"
#include "game/rooms/Equipment.h"
#include "game/rooms/RoomController.h"
#include "game/schedule/ScheduleDayController.h"
#include "game/ui/FeedbackRequests.h"
#include "support/GameFixture.h"

namespace {

using game::Equipment;
using game::Human;
using game::ScheduleDayController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One equipment to place in the scene. Studio puts it under the room whose name equals `room`, so
// a piece naming none of the three rooms is left out without a word.
struct Piece {
    std::string room;  // "Gym", "DanceRoom" or "Interview"
    std::string name;
    bool purchased = true;
};

struct StudioOptions {
    // A JSON fragment with no leading comma, since Studio adds one. Several plans are joined with
    // ", ", and an empty string leaves the component with its defaults.
    std::string schedule = {};  // the day plans, as fields of the ScheduleDayController
    std::vector<Piece> pieces = {};
    int members = 0;
    // Only the Purchased flags: all three rooms are built in every scene, so a test can buy one
    // later.
    bool gym = true, danceroom = false, interview = false;
    bool labels = false;  // the day's two labels, at "Task" and "Timer"
    bool localization = false;  // the shipped texts, listed after the day so that it wakes first
};

// Equipment stands 10 m from the members, who have no agent: nobody arrives, so nothing is worked or paid
// by the equipment itself while a test looks.
std::string Studio(const StudioOptions& _o) {
    // Rooms, their effects and their equipment count up from 100, members from 200, and the labels
    // take 300 and 301. Ids stay unique as long as each range holds fewer than a hundred objects.
    int id = 100;
    auto room = [&](const std::string& name, const char* type, bool bought) {
        // The effect starts inactive, which lets a test tell that a reward switched it on.
        std::string children = R"({"id": )" + std::to_string(id++) + R"(, "name": "Fx", "active": false})";
        for (const Piece& p : _o.pieces)
            if (p.room == name)
                children += R"(, {"id": )" + std::to_string(id++) + R"(, "name": ")" + p.name +
                            R"(", "position": [10, 0, 0], "components": [{"type": "Equipment", "Id": "treadmill",
                             "SelfRoomController": "@Studio/)" + name + R"(", "Purchased": )" +
                            (p.purchased ? "true" : "false") + "}]}";
        return R"({"id": )" + std::to_string(id++) + R"(, "name": ")" + name + R"(", "components": [{"type": "Room",
            "TypeThisRoom": ")" + type + R"(", "Purchased": )" + (bought ? "true" : "false") + R"(, "EffectVFX": "@Studio/)" +
               name + R"(/Fx"}], "children": [)" + children + "]}";
    };
    std::string objects = R"({"id": 1, "name": "Studio", "components": [{"type": "RoomsController"},
        {"type": "EquipmentController"}, {"type": "ConcertController"}, {"type": "GameController"},
        {"type": "RoomController", "Gym": "@Studio/Gym", "Danceroom": "@Studio/DanceRoom", "Interview": "@Studio/Interview"},
        {"type": "ScheduleDayController")" + (_o.schedule.empty() ? "" : ", " + _o.schedule) +
                          (_o.labels ? R"(, "NameTaskLabel": "@Task", "TimerLabel": "@Timer")" : "") + "}" +
                          (_o.localization ? R"(, {"type": "LocalizationController"})" : "") + R"(],
        "children": [)" + room("Gym", "gym", _o.gym) + ", " + room("DanceRoom", "danceRoom", _o.danceroom) + ", " +
                          room("Interview", "interview", _o.interview) + "]}";
    // The labels are separate root objects, which the "@Task" and "@Timer" references of the
    // schedule component name.
    if (_o.labels)
        objects += R"(, {"id": 300, "name": "Task", "components": [{"type": "Text"}]},
                      {"id": 301, "name": "Timer", "components": [{"type": "Text"}]})";
    for (int m = 0; m < _o.members; ++m)
        objects += R"(, {"id": )" + std::to_string(200 + m) + R"(, "name": "Member)" + std::to_string(m) +
                   R"(", "components": [{"type": "Human", "CurrentState": "Loaf"}]})";
    return R"({"objects": [)" + objects + "]}";
}

// Builds one group of a task from paths below Studio: {"Gym/A", "Gym/B"} becomes ["@Studio/Gym/A",
// "@Studio/Gym/B"]. An empty list still makes a group, one that takes members but has nothing to
// hand them.
std::string Group(const std::vector<std::string>& _equipment) {
    std::string refs;
    for (const auto& e : _equipment) refs += (refs.empty() ? "\"@Studio/" : ", \"@Studio/") + e + "\"";
    return R"({"AllAvailableEquipments": [)" + refs + "]}";
}

// `_groups` holds finished JSON objects from Group, which are joined as they are. No groups gives
// an empty array, the case of a task that neither pays nor hands out anything.
std::string TaskJson(const std::string& _name, const std::vector<std::string>& _groups) {
    std::string groups;
    for (const auto& g : _groups) groups += (groups.empty() ? "" : ", ") + g;
    return R"({"TaskName": ")" + _name + R"(", "AllGroupHuman": [)" + groups + "]}";
}

// Returns a bare field without braces, so that plans can be chained with ", " and passed as
// StudioOptions::schedule.
std::string Plan(const char* _field, const std::vector<std::string>& _tasks) {
    std::string tasks;
    for (const auto& t : _tasks) tasks += (tasks.empty() ? "" : ", ") + t;
    return std::string("\"") + _field + "\": [" + tasks + "]";
}

constexpr double kStartMoney = 1000;  // a new save's wallet

// Counts the reward sounds and ignores the others. It hears them only after a test has claimed
// SoundRequests::Current for it.
class CountingSounds : public game::SoundRequests {
public:
    void Play(game::SoundType _type) override {
        if (_type == game::SoundType::Reward) ++rewards;
    }
    int rewards = 0;
};

class Schedule : public test::GameFixture {
protected:
    // The members join the day's list by hand, before the first frame runs. Their order there is
    // their number, and the sharing tests rely on that when they compare a group with Member(0),
    // Member(1) and so on.
    void Load(const StudioOptions& _o) {
        LoadScene(Studio(_o));
        day = ScheduleDayController::Instance;
        for (int m = 0; m < _o.members; ++m) {
            Human* h = Member(m);
            h->PassedCasting = true;  // a member of the team, not a candidate
            day->AllAvailableHuman.push_back(h);
        }
    }
    // `_m` must be below the number of members the scene was built with, because the object found
    // is used without a check.
    Human* Member(int _m) const {
        return host->scene.Find("Member" + std::to_string(_m))->GetComponent<Human>();
    }
    Equipment* Piece(const std::string& _path) const {
        return host->scene.Find("Studio/" + _path)->GetComponent<Equipment>();
    }
    game::Room* RoomAt(const std::string& _name) const {
        return host->scene.Find("Studio/" + _name)->GetComponent<game::Room>();
    }
    // Steps until the next task change (the period's clock goes back); false if none comes within `_limit` s.
    bool UntilTaskChange(double _limit) {
        // The limit is turned into whole frames, so a wait that fails ends after a known number of
        // steps instead of hanging.
        for (int f = 0; f < static_cast<int>(_limit / test::kStep); ++f) {
            const float before = day->GetCurrentTime();
            Frames(1);
            // Within a period the clock only grows, so a smaller value after one frame means that
            // the period restarted in that very frame. The caller therefore sees the state right
            // after the change, before another frame has touched it.
            if (day->GetCurrentTime() < before) return true;
        }
        return false;
    }

    // Null until the first Load, which the language test uses to recognise its first pass.
    ScheduleDayController* day = nullptr;
};

TEST_F(Schedule, TheClockStartsHalfAPeriodInAndTheFirstTaskHandedOutIsThePlansSecond) {
    Load({.schedule = Plan("AllDayTaskForGym", {TaskJson("Warm up", {Group({"Gym/A"})}), TaskJson("Run", {Group({"Gym/A"})}),
                                                 TaskJson("Rest", {Group({"Gym/A"})})}),
          .pieces = {{"Gym", "A"}},
          .members = 1,
          .labels = true});
    const auto shown = [&](const char* _label) { return host->scene.Find(_label)->GetComponent<engine::Text>()->text; };
    EXPECT_EQ(day->NameTaskLabelText, "Start Day");
    EXPECT_EQ(shown("Task"), "Start Day");
    Frames(1);
    EXPECT_EQ(day->TimerLabelText, "21");  // 440 / 10 tasks, half of it gone: floor(44 - 22 - one frame)

    // With the frame above this stops just short of the 22 s left in the first half period, so
    // nothing has been handed out yet. The change must then come within the next 0.2 s.
    Seconds(21.9);
    EXPECT_EQ(day->CurrentIdDayTask, 0);
    EXPECT_EQ(day->NameTaskLabelText, "Start Day");
    ASSERT_TRUE(UntilTaskChange(0.2));
    // The index counts from 1: 2 is "Run", the second entry of the plan, and 0 means that no task
    // has been handed out.
    EXPECT_EQ(day->CurrentIdDayTask, 2);
    EXPECT_EQ(day->NameTaskLabelText, "Run");
    // The change happens once the remaining time has dropped just below zero, and the floor of a
    // small negative number is -1.
    EXPECT_EQ(day->TimerLabelText, "-1");  // written before the period restarted
    EXPECT_EQ(shown("Task"), "Run");
    EXPECT_EQ(shown("Timer"), "-1");
    EXPECT_EQ(Member(0)->SelectedEquipmentPlace, Piece("Gym/A"));
    EXPECT_EQ(Piece("Gym/A")->CurrentSpeaker, Member(0));
    EXPECT_EQ(game::GameController::Instance->CurrentCountMoney, kStartMoney);  // no plan in use: nothing paid
    // The three flags agree with the rooms of this scene: gym bought, dance room and interview
    // not.
    EXPECT_TRUE(log->Contains(" True False False"));

    Frames(1);
    // Three tasks share the 440 s, so a period is 146.67 s. One frame into it the label shows
    // floor(146.67 - one frame) = 146.
    EXPECT_FLOAT_EQ(day->GetTimeForTask(), 440.f / 3.f);  // the period follows the plan's size
    EXPECT_EQ(day->TimerLabelText, "146");

    const auto state = game::DumpState(host->scene)["day"];
    EXPECT_EQ(state["task"], 2);
    EXPECT_EQ(state["plan"], "gym");
    // The dump lists the object ids of each group's members: one group, holding Member0 with id
    // 200.
    EXPECT_EQ(state["groups"], nlohmann::ordered_json::parse("[[200]]"));
    EXPECT_TRUE(state.contains("time_in_period"));
    EXPECT_TRUE(state.contains("concert"));
}

// The names are translation keys: the label shows the player's language, the kept text stays the key.
TEST_F(Schedule, TheTaskLabelShowsTheNameInThePlayersLanguage) {
    struct Case {
        game::LocalizationController::LocalLanguage language;
        const char* start;
        const char* task;
    };
    using L = game::LocalizationController::LocalLanguage;
    for (const Case& c : {Case{L::RU, "Начало дня", "Утренняя пробежка"}, Case{L::JP, "一日のはじまり", "朝のランニング"},
                          Case{L::EN, "Start of the day", "Morning run"}}) {
        SCOPED_TRACE(static_cast<int>(c.language));
        if (day) {  // a new run for every language
            host->Quit();
            host.reset();
            MakeHost();
        }
        // Stored before the scene loads, so that the choice is already there when the localization
        // wakes.
        prefs.SetInt("CurrentLanguage", static_cast<int>(c.language));
        Load({.schedule = Plan("AllDayTaskForGym", {TaskJson("task_breakfast", {Group({"Gym/A"})}),
                                                     TaskJson("task_morning_run", {Group({"Gym/A"})}), TaskJson("", {Group({"Gym/A"})})}),
              .pieces = {{"Gym", "A"}},
              .members = 1,
              .labels = true,
              .localization = true});
        const auto shown = [&] { return host->scene.Find("Task")->GetComponent<engine::Text>()->text; };
        Frames(1);
        EXPECT_EQ(day->NameTaskLabelText, "Start Day");
        EXPECT_EQ(shown(), c.start);
        // The first change comes after half of a 44 s period, hence the limit of 23 s. The next
        // needs a full period of the three-task plan, 440 / 3 = 146.7 s, which the limit of 150 s
        // covers.
        ASSERT_TRUE(UntilTaskChange(23));
        EXPECT_EQ(day->NameTaskLabelText, "task_morning_run");
        EXPECT_EQ(shown(), c.task);
        // A task without a name leaves the label empty, not showing a key.
        ASSERT_TRUE(UntilTaskChange(150));
        EXPECT_EQ(shown(), "");
    }
}

// The plans have 4, 5 and 8 tasks, so the period alone tells them apart: 440 / 4 = 110, 440 / 5 =
// 88 and 440 / 8 = 55. The interview room changes nothing until both other rooms are bought.
TEST_F(Schedule, TheBoughtRoomsChooseThePlanAndNoPlanLeavesThePeriodAlone) {
    Load({.schedule = Plan("AllDayTaskForGym", std::vector<std::string>(4, TaskJson("g", {Group({})}))) + ", " +
                      Plan("AllDayTaskForGymAndDanceroom", std::vector<std::string>(5, TaskJson("gd", {Group({})}))) + ", " +
                      Plan("AllDayTask", std::vector<std::string>(8, TaskJson("all", {Group({})}))),
          .members = 1});
    Frames(1);
    struct Case {
        bool gym, danceroom, interview;
        const char* plan;
        float period;
    };
    // Without the gym there is no plan: the period keeps the length of the case before.
    for (const Case& c : {Case{true, false, false, "gym", 110}, Case{true, false, true, "gym", 110},
                          Case{true, true, false, "gym_and_danceroom", 88}, Case{false, true, true, "", 88},
                          Case{true, true, true, "all", 55}, Case{false, false, false, "", 55},
                          Case{false, true, false, "", 55}, Case{false, false, true, "", 55}}) {
        // The order of the cases matters, because one without a plan expects the period its
        // predecessor left: 88 after the gym and dance room, 55 after all three.
        RoomAt("Gym")->Purchased = c.gym;
        RoomAt("DanceRoom")->Purchased = c.danceroom;
        RoomAt("Interview")->Purchased = c.interview;
        // Task 1 exists in every plan, so the index never has to wrap here. Calling
        // DistributorTask directly spares the wait for the clock.
        day->CurrentIdDayTask = 1;
        day->DistributorTask();
        EXPECT_EQ(day->PlanInUseName(), c.plan) << c.gym << c.danceroom << c.interview;
        EXPECT_FLOAT_EQ(day->GetTimeForTask(), c.period) << c.gym << c.danceroom << c.interview;
    }
}

// `sizes` holds the expected number of members of each group in order. It needs one entry per
// group, since the test indexes it by group.
struct ShareCase {
    int members, groups;
    std::vector<std::size_t> sizes;
};

class Shares : public Schedule, public ::testing::WithParamInterface<ShareCase> {};

// The expected share is members / groups in whole numbers, but at least one while members remain,
// and the last group takes what is left. Five members in three groups give 5 / 3 = 1, so 1, 1 and
// 3. Two members in three groups would give 0, so the first two groups take one each and the last
// stays empty.
TEST_P(Shares, EachGroupTakesItsShareInTurnAndTheLastTakesTheRest) {
    const ShareCase& c = GetParam();
    Load({.schedule = Plan("AllDayTaskForGym", {TaskJson("T", std::vector<std::string>(c.groups, Group({})))}),
          .members = c.members});
    Frames(1);
    day->CurrentIdDayTask = 1;
    day->DistributorTask();
    const auto& groups = day->AllDayTaskForGym[0].AllGroupHuman;
    int next = 0;  // members fill the groups in list order
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Stops at the first wrong size, because `next` would be off for every group after it.
        ASSERT_EQ(groups[g].AllHuman.size(), c.sizes[g]) << "group " << g;
        // `next` runs on across the groups, so a member skipped, repeated or out of order shows up
        // as a mismatch.
        for (Human* h : groups[g].AllHuman) EXPECT_EQ(h, Member(next++));
    }
}

INSTANTIATE_TEST_SUITE_P(MembersByGroups, Shares,
                         ::testing::Values(ShareCase{5, 3, {1, 1, 3}}, ShareCase{7, 3, {2, 2, 3}},
                                           ShareCase{2, 3, {1, 1, 0}}, ShareCase{6, 3, {2, 2, 2}},
                                           ShareCase{4, 1, {4}}, ShareCase{1, 2, {1, 0}}));

TEST_F(Schedule, ADistributionClearsTheGroupsAndHandsOutOnlyFreeBoughtEquipment) {
    Load({.schedule = Plan("AllDayTaskForGym",
                           {TaskJson("Train", {Group({"Gym/Unbought", "Gym/Busy", "Gym/Free", "Gym/Free2"})})}),
          .pieces = {{"Gym", "Unbought", false}, {"Gym", "Busy"}, {"Gym", "Free"}, {"Gym", "Free2"}},
          .members = 4});
    Seconds(0.3);  // unbought equipment has gone to sleep
    ASSERT_FALSE(Piece("Gym/Unbought")->gameObject()->ActiveSelf());
    // Member 3 takes this piece and then leaves the list, so the distribution finds it occupied by
    // somebody who is not being handed anything. Three members remain for two free pieces.
    Piece("Gym/Busy")->UseIt(Member(3));
    day->AllAvailableHuman.pop_back();
    auto& group = day->AllDayTaskForGym[0].AllGroupHuman[0];
    group.AllHuman = {Member(3)};  // whatever was there goes

    day->CurrentIdDayTask = 1;
    day->DistributorTask();
    // Member 2 belongs to the group although no equipment is left for it: joining a group does not
    // depend on getting a piece.
    EXPECT_THAT(group.AllHuman, ElementsAre(Member(0), Member(1), Member(2)));
    // Pieces are handed out in the order the group lists them, passing over the unbought and the
    // busy one, so the first member gets the third entry.
    EXPECT_EQ(Member(0)->SelectedEquipmentPlace, Piece("Gym/Free"));
    EXPECT_EQ(Member(1)->SelectedEquipmentPlace, Piece("Gym/Free2"));
    EXPECT_EQ(Member(2)->SelectedEquipmentPlace, nullptr);
    EXPECT_EQ(Piece("Gym/Free")->CurrentSpeaker, Member(0));
    EXPECT_TRUE(Piece("Gym/Free2")->IsBusy);
    EXPECT_EQ(Piece("Gym/Busy")->CurrentSpeaker, Member(3));
    EXPECT_EQ(Piece("Gym/Unbought")->CurrentSpeaker, nullptr);
}

TEST_F(Schedule, AnIndexPastTheEndOfThePlanWrapsToItsFirstTask) {
    Load({.schedule = Plan("AllDayTaskForGym", {TaskJson("Only", {Group({"Gym/A", "Gym/B"})})}) + ", " +
                      Plan("AllDayTaskForGymAndDanceroom", {TaskJson("Short 1", {Group({"Gym/B"})}),
                                                            TaskJson("Short 2", {Group({"Gym/A"})})}),
          .pieces = {{"Gym", "A"}, {"Gym", "B"}},
          .members = 1});
    RoomAt("Gym")->CurrentMoney = 10;
    // Just past the first half period of 22 s. Task 2 does not exist in this plan, so the index
    // comes back to 1.
    Seconds(22.2);  // a one-task plan: the first distribution asks for task 2
    EXPECT_EQ(day->CurrentIdDayTask, 1);
    EXPECT_EQ(day->NameTaskLabelText, "Only");
    EXPECT_EQ(Member(0)->SelectedEquipmentPlace, Piece("Gym/A"));

    // The next task change pays the one task and starts it again.
    const double money = game::GameController::Instance->CurrentCountMoney;
    // With a single task the period is the whole 440 s.
    ASSERT_TRUE(UntilTaskChange(441));
    EXPECT_EQ(day->CurrentIdDayTask, 1);
    // The group lists two equipments, so the end of its task pays the gym's 10. The check accepts
    // more than that.
    EXPECT_GE(game::GameController::Instance->CurrentCountMoney - money, 10);
    EXPECT_TRUE(log->Contains("money "));

    // A switch to a shorter plan while the index is past its end.
    day->CurrentIdDayTask = 5;
    // The purchase makes the two-task plan the one in use, where index 5 has no entry and becomes
    // 1.
    RoomAt("DanceRoom")->Purchased = true;
    day->DistributorTask();
    EXPECT_EQ(day->CurrentIdDayTask, 1);
    EXPECT_EQ(day->NameTaskLabelText, "Short 1");
}

TEST_F(Schedule, ATaskWithoutGroupsPaysAndHandsOutNothing) {
    Load({.schedule = Plan("AllDayTaskForGym", {TaskJson("Empty", {}), TaskJson("Empty too", {})}), .members = 2});
    RoomAt("Gym")->CurrentMoney = 10;
    Seconds(22.2);
    EXPECT_EQ(day->CurrentIdDayTask, 2);
    EXPECT_EQ(day->NameTaskLabelText, "Empty too");
    EXPECT_TRUE(log->Contains("\"Empty too\" has no groups"));
    EXPECT_EQ(Member(0)->SelectedEquipmentPlace, nullptr);
    // Two tasks make periods of 220 s. The task that ends here has no groups, so the gym's 10
    // never reach the wallet.
    ASSERT_TRUE(UntilTaskChange(221));
    EXPECT_EQ(game::GameController::Instance->CurrentCountMoney, kStartMoney);
}

// Whether a task pays is decided by its first group alone, which must list two equipments. Once it
// pays, every group earns its room's revenue, even one listing a single piece. There are no
// members and no bought equipment, so no other income can blur the sums.
TEST_F(Schedule, TheEndOfATaskPaysEachGroupItsRoomsRevenueWhenTheFirstGroupListsTwoEquipments) {
    // Ten tasks: after the first change (task 2 handed out) each period lasts 44 s.
    std::vector<std::string> tasks(10, TaskJson("Filler", {Group({"Gym/A"})}));
    // Entry 1 is task 2. Its second group lists two equipments, but the first lists one, so the
    // whole task pays nothing.
    tasks[1] = TaskJson("Lone", {Group({"Gym/A"}), Group({"Gym/A", "Gym/B"})});
    tasks[2] = TaskJson("Paying", {Group({"Gym/A", "Gym/B"}), Group({"Gym/B"}), Group({"DanceRoom/D"})});
    Load({.schedule = Plan("AllDayTaskForGym", tasks),
          .pieces = {{"Gym", "A", false}, {"Gym", "B", false}, {"DanceRoom", "D", false}}});
    CountingSounds sounds;
    game::SoundRequests::Current.Claim(&sounds, host->scene);
    Frames(1);  // the rooms have loaded their saved revenue
    auto* gym = RoomAt("Gym");
    // Set only after that first frame, or the loaded values would replace these. One gym group is
    // worth 100 + 20 + 3 = 123 money and 10 + 2 + 1 = 13 audience.
    gym->CurrentMoney = 100;
    gym->StartMoneyRevenueFromEquipment = 20;
    gym->CurrentMoneyRevenueFromEquipment = 3;
    gym->CurrenAudience = 10;
    gym->StartAudienceRevenueFromEquipment = 2;
    gym->CurrenAudienceRevenueFromEquipment = 1;
    auto* dance = RoomAt("DanceRoom");
    dance->CurrentMoney = 1000;
    dance->CurrenAudience = 50;
    auto* wallet = game::GameController::Instance.get();

    ASSERT_TRUE(UntilTaskChange(23));
    ASSERT_EQ(day->CurrentIdDayTask, 2);
    ASSERT_TRUE(UntilTaskChange(45));  // "Lone" ends: its first group lists one equipment
    ASSERT_EQ(day->CurrentIdDayTask, 3);
    EXPECT_EQ(wallet->CurrentCountMoney, kStartMoney);
    EXPECT_EQ(sounds.rewards, 0);

    ASSERT_TRUE(UntilTaskChange(45));  // "Paying" ends: two groups in the gym, one in the dance room
    // Two gym groups bring 246 and the dance room group 1000. The dance room is not bought in this
    // scene: the payment follows the room of the listed equipment, not its purchase.
    EXPECT_EQ(wallet->CurrentCountMoney, kStartMoney + 2 * 123 + 1000);
    EXPECT_EQ(wallet->CurrentCountAudience, 2 * 13 + 50);
    // One sound for each group paid, not one for the task.
    EXPECT_EQ(sounds.rewards, 3);
    EXPECT_TRUE(gym->EffectVFX->ActiveSelf());
    EXPECT_TRUE(dance->EffectVFX->ActiveSelf());
    EXPECT_FALSE(RoomAt("Interview")->EffectVFX->ActiveSelf());
    EXPECT_TRUE(log->Contains("money 123"));
}

TEST_F(Schedule, BuyingTheDanceRoomMidPeriodKeepsThePeriodAndTheNextChangePaysTheOldPlan) {
    std::vector<std::string> gymTasks, danceTasks;
    // Both plans list two equipments in each first group, so either would pay. The amount shows
    // which one did: 100 from the gym or 1000 from the dance room.
    for (int t = 1; t <= 4; ++t) gymTasks.push_back(TaskJson("g" + std::to_string(t), {Group({"Gym/A", "Gym/B"})}));
    for (int t = 1; t <= 8; ++t)
        danceTasks.push_back(TaskJson("gd" + std::to_string(t), {Group({"DanceRoom/D", "Gym/A"})}));
    Load({.schedule = Plan("AllDayTaskForGym", gymTasks) + ", " + Plan("AllDayTaskForGymAndDanceroom", danceTasks),
          .pieces = {{"Gym", "A", false}, {"Gym", "B", false}, {"DanceRoom", "D", false}},
          .members = 1});
    Frames(1);
    RoomAt("Gym")->CurrentMoney = 100;
    RoomAt("DanceRoom")->CurrentMoney = 1000;
    ASSERT_TRUE(UntilTaskChange(23));
    ASSERT_EQ(day->NameTaskLabelText, "g2");
    ASSERT_FLOAT_EQ(day->GetTimeForTask(), 110);

    Seconds(30);
    RoomAt("DanceRoom")->Purchased = true;
    const double money = game::GameController::Instance->CurrentCountMoney;
    const double bought = host->time.time;
    ASSERT_TRUE(UntilTaskChange(111));
    // 30 s of the 110 s period had passed at the purchase, so 80 s remain. A switch to the new
    // plan's 55 s period would bring the change sooner.
    EXPECT_NEAR(host->time.time - bought, 110 - 30, 2 * test::kStep) << "the running period keeps its length";
    EXPECT_EQ(game::GameController::Instance->CurrentCountMoney - money, 100) << "the gym plan's task ended";
    EXPECT_EQ(day->PlanInUseName(), "gym_and_danceroom");
    // The index carries over into the new plan: task 2 of the gym plan is followed by task 3 of
    // the longer one, not by its first.
    EXPECT_EQ(day->NameTaskLabelText, "gd3");
    EXPECT_FLOAT_EQ(day->GetTimeForTask(), 55);
}

// Each case breaks the plan in one way: a string where an array belongs, an unknown field, an
// object without the needed component, and a name that matches nothing. Tasks, groups and entries
// are counted from 1 in the messages.
TEST_F(Schedule, ABrokenPlanIsAnErrorNamingTheTaskAndGroup) {
    struct Case {
        std::string plan, message;
    };
    for (const Case& c :
         {Case{R"("AllDayTask": [{"TaskName": "A", "AllGroupHuman": [{"AllAvailableEquipments": "@Studio/Gym"}]}])",
               "task 1, group 1 AllAvailableEquipments: expected an array"},
          Case{R"("AllDayTask": [{"TaskName": "A"}, {"Name": "B"}])", "task 2: unknown field \"Name\""},
          Case{R"("AllDayTask": [{"AllGroupHuman": [{}, {"AllAvailableEquipments": ["@Studio/Gym"]}]}])",
               "task 1, group 2 AllAvailableEquipments entry 1: object \"Studio/Gym\" has no component"},
          Case{R"("AllDayTask": [{"AllGroupHuman": [{"AllHuman": ["@Nobody"]}]}])", "names no object"}}) {
        // Every case gets a fresh host, so nothing of the load that failed before carries over.
        MakeHost();
        try {
            LoadScene(Studio({.schedule = c.plan}));
            // Reached only if the load went through. It records a failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded: " << c.plan;
        } catch (const engine::SceneError& e) {
            // Whatever the case, the message must also name the scene file and the plan's field,
            // so that the broken entry can be found from the text alone.
            EXPECT_THAT(e.what(), ::testing::HasSubstr("Scenes/Test.json")) << c.plan;
            EXPECT_THAT(e.what(), ::testing::HasSubstr("\"AllDayTask\"")) << c.plan;
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message)) << e.what();
        }
    }
}

} // namespace

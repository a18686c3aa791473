// The whole talent flow in one small studio: candidates come in from the street through the door and queue,
// the podium casts them once the casting room is bought, the day sends the new members to work and pays the
// rooms, and the team comes back after a restart. Every piece runs as in the game, stepped at 1/60 s.
#include <algorithm>
#include <map>
#include <set>

#include <gmock/gmock.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/TriggerVolume.h"
#include "game/Game.h"
#include "game/config/RoomsController.h"
#include "game/economy/GameController.h"
#include "game/people/DoorController.h"
#include "game/people/Human.h"
#include "game/people/HumanController.h"
#include "game/people/HumanSpawner.h"
#include "game/people/PodiumEntity.h"
#include "game/people/WaitingLine.h"
#include "game/rooms/Equipment.h"
#include "game/rooms/Room.h"
#include "game/schedule/ScheduleDayController.h"
#include "support/GameFixture.h"

namespace {

using game::Equipment;
using game::Human;
using game::HumanMovementState;
using ::testing::ElementsAreArray;

constexpr int kPlanTasks = 10;  // 44 s periods once the plan is in use
const glm::vec3 kPodium{3, 0, 0};
const glm::vec3 kLine[] = {{1, 0, 0}, {-0.5f, 0, 0}, {-2, 0, 0}, {-3.5f, 0, 0}};
// Inside the studio: behind the front wall at x = -6, within the floor.
bool Inside(const glm::vec3& _p) { return _p.x > -6 && _p.x < 20 && std::abs(_p.z) < 20; }

std::string Vec(const glm::vec3& _v) {
    return "[" + std::to_string(_v.x) + ", " + std::to_string(_v.y) + ", " + std::to_string(_v.z) + "]";
}

std::string Piece(int _id, const std::string& _name, const std::string& _room, const char* _equipmentId,
                  const glm::vec3& _at) {
    return R"({"id": )" + std::to_string(_id) + R"(, "name": ")" + _name + R"(", "position": )" + Vec(_at) +
           R"(, "components": [{"type": "Equipment", "Id": ")" + _equipmentId +
           R"(", "Purchased": true, "AnimationName": "An_Run", "SelfRoomController": "@Rooms/)" + _room + R"("}]})";
}

std::string RoomJson(int _id, const std::string& _name, const char* _type, const std::string& _children = "") {
    return R"({"id": )" + std::to_string(_id) + R"(, "name": ")" + _name +
           R"(", "components": [{"type": "Room", "TypeThisRoom": ")" + _type + R"("}], "children": [)" + _children + "]}";
}

// Every task of the gym plan has two groups: the treadmills, and the kitchen's fridge first.
std::string GymPlan() {
    std::string tasks;
    for (int t = 1; t <= kPlanTasks; ++t)
        tasks += std::string(t > 1 ? ", " : "") + R"({"TaskName": "Task )" + std::to_string(t) +
                 R"(", "AllGroupHuman": [{"AllAvailableEquipments": ["@Rooms/Gym/A", "@Rooms/Gym/B"]},
                    {"AllAvailableEquipments": ["@Rooms/Kitchen/Fridge", "@Rooms/Gym/A"]}]})";
    return "[" + tasks + "]";
}

// A floor with the street in the west; a front wall at x = -6 with a door in its gap; the line runs from the
// door towards the podium; the gym and the kitchen stand in the east. Nothing is bought yet.
std::string Studio() {
    std::string places, refs;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "P" + std::to_string(i);
        refs += std::string(i ? ", " : "") + "\"@Line/" + name + "\"";
        places += std::string(i ? ", " : "") + R"({"id": )" + std::to_string(30 + i) + R"(, "name": ")" + name +
                  R"(", "position": )" + Vec(kLine[i]) + R"(, "components": [{"type": "WaitingLinePlace"}]})";
    }
    const std::string points = R"(["@Points/W0", "@Points/W1"])";
    return R"({"objects": [
      {"id": 1, "name": "Floor", "components": [{"type": "NavFloor", "size": [40, 0, 40]}]},
      {"id": 2, "name": "WallNorth", "position": [-6, 1, -5.75], "components": [{"type": "NavObstacle", "size": [0.4, 2, 8.5]}]},
      {"id": 3, "name": "WallSouth", "position": [-6, 1, 5.75], "components": [{"type": "NavObstacle", "size": [0.4, 2, 8.5]}]},
      {"id": 4, "name": "Door", "position": [-6, 1, 0], "components": [{"type": "Animator"},
        {"type": "TriggerVolume", "size": [1, 2, 3]}, {"type": "DoorController", "_selfAnimator": "@Door"}]},
      {"id": 5, "name": "Studio", "components": [{"type": "RoomsController"}, {"type": "GameController"},
        {"type": "EquipmentController"}, {"type": "ConcertController"}, {"type": "NewbiesController"},
        {"type": "RoomController", "Gym": "@Rooms/Gym", "Danceroom": "@Rooms/DanceRoom",
         "Interview": "@Rooms/Interview", "Casting": "@Rooms/Casting", "Kithcen": "@Rooms/Kitchen"},
        {"type": "HumanController"},
        {"type": "HumanSpawner", "HumanTemplate": "Person", "SpawnPonts": ["@Street/A", "@Street/B"],
         "SpawnPontsInside": ["@Points/In0", "@Points/In1"]},
        {"type": "LocationController", "AllLoafInsidePoint": )" + points + R"(, "AllWaitInterviewPoints": )" + points +
           R"(, "AllWaitcCastingPoints": )" + points + R"(, "AllWaitKithcenPoints": )" + points +
           R"(, "AllWaitGymPoints": )" + points + R"(, "AllWaitDanceRoomPoints": )" + points +
           R"(, "AllWaitBedroomPoints": )" + points + R"(},
        {"type": "WaitingLine", "AllWaitingLinePlaces": [)" + refs + R"(]},
        {"type": "ScheduleDayController", "AllDayTaskForGym": )" + GymPlan() + R"(}]},
      {"id": 6, "name": "Rooms", "children": [
        )" + RoomJson(10, "Gym", "gym", Piece(11, "A", "Gym", "treadmill", {6, 0, 4}) + ", " +
                                             Piece(12, "B", "Gym", "treadmill", {6, 0, 7})) + R"(,
        )" + RoomJson(13, "Kitchen", "kithcen", Piece(14, "Fridge", "Kitchen", "fridge", {6, 0, -5})) + R"(,
        )" + RoomJson(15, "DanceRoom", "danceRoom") + ", " + RoomJson(16, "Interview", "interview") + R"(,
        {"id": 17, "name": "Casting", "components": [{"type": "Room", "TypeThisRoom": "casting"}], "children": [
          {"id": 18, "name": "Podium", "position": )" + Vec(kPodium) + R"(, "rotation": [0, -90, 0],
           "components": [{"type": "PodiumEntity", "Id": "podium", "Purchased": true, "CanUsed": false,
             "NoAddedToList": true, "ParentRoom": "@Rooms/Casting", "SelfRoomController": "@Rooms/Casting"}]}]}]},
      {"id": 20, "name": "Street", "children": [{"id": 21, "name": "A", "position": [-10, 0, -1]},
                                                {"id": 22, "name": "B", "position": [-10, 0, 1]}]},
      {"id": 23, "name": "Points", "children": [{"id": 24, "name": "W0", "position": [10, 0, -10]},
        {"id": 25, "name": "W1", "position": [12, 0, 10]}, {"id": 26, "name": "In0", "position": [9, 0, -2]},
        {"id": 27, "name": "In1", "position": [9, 0, 2]}]},
      {"id": 29, "name": "Line", "children": [)" + places + R"(]}],
     "templates": [{"name": "Person", "tag": "Human", "components": [
        {"type": "NavMeshAgent"}, {"type": "Animator"}, {"type": "TriggerVolume", "shape": "sphere", "radius": 0.3},
        {"type": "Human", "NMA": "@Person", "_Animator": "@Person", "IdleAnimationName": ["An_Char_Idle"],
         "CurrentState": "WalkingOnStreet"}]}]})";
}

// Watches the door every frame: it must be open whenever somebody stands in its volume, and closed again
// no later than 3 s after the last one left.
struct DoorWatch {
    int openings = 0, closings = 0;
    double lastLeft = -1;  // when the volume last became empty
    bool wasOccupied = false, wasOpen = false;
    std::vector<std::string> faults;

    void See(const engine::Scene& _scene, const game::DoorController& _door, double _now) {
        const auto door = _door.gameObject()->GetComponent<engine::TriggerVolume>()->WorldBounds();
        bool occupied = false;
        for (const Human* h : _scene.FindComponents<Human>())
            occupied |= engine::TriggerVolume::Overlap(door, h->gameObject()->GetComponent<engine::TriggerVolume>()->WorldBounds());
        // Contacts reach the door at the next trigger step: judge the door by last frame's overlap.
        if (wasOccupied && !_door.IsOpen) faults.push_back("closed with somebody inside at " + std::to_string(_now));
        if (_door.IsOpen && !wasOpen) ++openings;
        if (!_door.IsOpen && wasOpen) ++closings;
        if (wasOccupied && !occupied) lastLeft = _now;
        if (!occupied && _door.IsOpen && lastLeft >= 0 && _now - lastLeft > 3 + 2 * test::kStep)
            faults.push_back("still open " + std::to_string(_now - lastLeft) + " s after the last left");
        wasOccupied = occupied;
        wasOpen = _door.IsOpen;
    }
};

class StudioFlow : public test::GameFixture {
protected:
    void Load() {
        LoadScene(Studio());
        Bind();
    }
    void RestartRun() {
        Restart(Studio());
        Bind();
        doorWatch.wasOccupied = doorWatch.wasOpen = false;  // a new scene on a new clock
        doorWatch.lastLeft = -1;
    }
    void Bind() {
        spawner = game::HumanSpawner::Instance;
        people = game::HumanController::Instance;
        line = game::WaitingLine::Instance;
        day = game::ScheduleDayController::Instance;
        wallet = game::GameController::Instance;
        podium = host->scene.Find("Rooms/Casting/Podium")->GetComponent<game::PodiumEntity>();
        door = host->scene.Find("Door")->GetComponent<game::DoorController>();
    }
    game::Room* RoomAt(const char* _name) const { return host->scene.Find(std::string("Rooms/") + _name)->GetComponent<game::Room>(); }
    Equipment* Piece(const char* _path) const { return host->scene.Find(std::string("Rooms/") + _path)->GetComponent<Equipment>(); }
    std::vector<Human*> Everyone() const { return host->scene.FindComponents<Human>(); }
    int Total() const { return people->CountAllNewbies + spawner->CountHumanPassedCasting; }
    // One frame, with the door watched.
    void Step() {
        Frames(1);
        doorWatch.See(host->scene, *door, host->time.time);
    }
    // Steps until `_done` holds; false after `_seconds`.
    template <class F>
    bool Until(F _done, double _seconds) {
        for (int i = 0; i < static_cast<int>(_seconds / test::kStep); ++i) {
            if (_done()) return true;
            Step();
        }
        return _done();
    }
    void Run(double _seconds) {
        Until([] { return false; }, _seconds);
    }
    // Steps to the next task change, which is seen by the period's clock going back.
    bool UntilTaskChange(double _seconds) {
        float before = day->GetCurrentTime();
        return Until(
            [&] {
                const float now = day->GetCurrentTime();
                const bool changed = now < before;
                before = now;
                return changed;
            },
            _seconds);
    }

    game::HumanSpawner* spawner = nullptr;
    game::HumanController* people = nullptr;
    game::WaitingLine* line = nullptr;
    game::ScheduleDayController* day = nullptr;
    game::GameController* wallet = nullptr;
    game::PodiumEntity* podium = nullptr;
    game::DoorController* door = nullptr;
    DoorWatch doorWatch;
};

TEST_F(StudioFlow, CandidatesQueueAreCastJoinTheTeamWorkTheDayAndComeBackAfterARestart) {
    Load();
    // Nothing bought: nobody comes.
    Run(1.5);
    EXPECT_TRUE(Everyone().empty());

    // The gym brings candidates, one every 0.7 s up to four, each joining the line behind the last.
    RoomAt("Gym")->BuyMe();
    std::vector<double> arrivals;
    std::vector<Human*> order;
    Until(
        [&] {
            for (Human* h : Everyone())
                if (std::find(order.begin(), order.end(), h) == order.end()) {
                    order.push_back(h);
                    arrivals.push_back(host->time.time);
                }
            if (order.size() < 4) return false;
            for (std::size_t i = 0; i < order.size(); ++i)
                if (glm::distance(order[i]->gameObject()->Position(), kLine[i]) > 0.6f) return false;
            return true;
        },
        10);
    ASSERT_EQ(order.size(), 4u);
    for (std::size_t i = 1; i < arrivals.size(); ++i) EXPECT_NEAR(arrivals[i] - arrivals[i - 1], 0.7, 2 * test::kStep);
    EXPECT_THAT(line->GuestList, ElementsAreArray(order));
    EXPECT_EQ(line->CountPlacesTaken(), 4);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i]->CurrentState, HumanMovementState::WaitingInLine) << i;
        EXPECT_LT(glm::distance(order[i]->gameObject()->Position(), kLine[i]), 0.6f) << "guest " << i << " at its place";
    }
    // Without the casting room nobody is cast, and the door let them all in.
    EXPECT_EQ(podium->CurrentSpeaker, nullptr);
    EXPECT_EQ(spawner->CountHumanPassedCasting, 0);
    EXPECT_EQ(people->CountAllNewbies, 4);
    EXPECT_GE(doorWatch.openings, 1);

    // The casting room: the front guest walks to the podium and the line moves up.
    RoomAt("Casting")->BuyMe();
    Human* first = order[0];
    ASSERT_TRUE(Until([&] { return podium->CurrentSpeaker != nullptr; }, 1.1));
    EXPECT_EQ(podium->CurrentSpeaker, first);
    EXPECT_THAT(line->GuestList, ElementsAreArray(order.begin() + 1, order.end()));
    ASSERT_TRUE(Until([&] { return first->CurrentState == HumanMovementState::Casting; }, 10));
    EXPECT_LT(glm::distance(first->gameObject()->Position(), kPodium), 0.35f);
    const auto& row = game::RoomsController::Instance->CastingRoom.at(0);
    const double danceStart = host->time.time;
    const double money = wallet->CurrentCountMoney, audience = wallet->CurrentCountAudience;
    ASSERT_TRUE(Until([&] { return first->CurrentState == HumanMovementState::Loaf; }, 20));
    EXPECT_NEAR(host->time.time - danceStart, row.PlaceTimer, 2 * test::kStep);
    const double danceEnd = host->time.time;
    ASSERT_TRUE(Until([&] { return first->PassedCasting; }, 2));
    EXPECT_NEAR(host->time.time - danceEnd, 1.0, 2 * test::kStep);
    EXPECT_EQ(wallet->CurrentCountMoney, money + row.IncomeMoney);
    EXPECT_EQ(wallet->CurrentCountAudience, audience + row.IncomeAudience);
    EXPECT_THAT(day->AllAvailableHuman, ElementsAreArray({first}));
    EXPECT_EQ(spawner->CountHumanPassedCasting, 1);
    EXPECT_EQ(people->CountAllNewbies, 3);
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_EQ(order[i]->TargetPos, host->scene.Find("Line/P" + std::to_string(i - 1))) << "guest " << i << " moved up";

    // The first task change hands out the plan's second task to the one member.
    ASSERT_LT(host->time.time, 22) << "the first member comes before the first task change";
    ASSERT_TRUE(UntilTaskChange(23));
    EXPECT_EQ(day->CurrentIdDayTask, 2);
    EXPECT_EQ(day->NameTaskLabelText, "Task 2");
    const auto& task2 = day->AllDayTaskForGym[1].AllGroupHuman;
    EXPECT_THAT(task2[0].AllHuman, ElementsAreArray({first}));
    EXPECT_TRUE(task2[1].AllHuman.empty());
    EXPECT_EQ(first->SelectedEquipmentPlace, Piece("Gym/A"));
    auto dump = game::DumpState(host->scene);
    EXPECT_EQ(dump["day"]["task"], 2);
    EXPECT_EQ(dump["day"]["plan"], "gym");
    EXPECT_EQ(dump["day"]["groups"], nlohmann::ordered_json::parse("[[" + std::to_string(first->gameObject()->InstanceId()) + "], []]"));

    // It walks over and works its level's time.
    Equipment* a = Piece("Gym/A");
    ASSERT_TRUE(Until([&] { return a->InProgress; }, 15));
    EXPECT_EQ(a->CurrentSpeaker, first);
    EXPECT_EQ(first->CurrentState, HumanMovementState::Casting);
    ASSERT_TRUE(Until([&] { return !a->InProgress; }, a->WorkDuration() + 1));
    EXPECT_EQ(first->CurrentState, HumanMovementState::Loaf);
    EXPECT_EQ(first->SelectedEquipmentPlace, nullptr);

    // The next task change pays task 2: each group its room's revenue, the gym and the kitchen. A cast or a
    // finished piece of work may pay in the same frame; those are taken out.
    const std::vector<Equipment*> pieces{Piece("Gym/A"), Piece("Gym/B"), Piece("Kitchen/Fridge")};
    double paidMoney = 0, paidAudience = 0;
    for (int f = 0; f < static_cast<int>(45 / test::kStep) && day->CurrentIdDayTask != 3; ++f) {
        const double money0 = wallet->CurrentCountMoney, audience0 = wallet->CurrentCountAudience;
        const int casts0 = spawner->CountHumanPassedCasting;
        std::vector<bool> working;
        for (const Equipment* e : pieces) working.push_back(e->InProgress);
        Step();
        paidMoney = wallet->CurrentCountMoney - money0 - (spawner->CountHumanPassedCasting - casts0) * row.IncomeMoney;
        paidAudience =
            wallet->CurrentCountAudience - audience0 - (spawner->CountHumanPassedCasting - casts0) * row.IncomeAudience;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (working[i] && !pieces[i]->InProgress) {
                paidMoney -= pieces[i]->PayMoney();
                paidAudience -= pieces[i]->PayAudience();
            }
    }
    ASSERT_EQ(day->CurrentIdDayTask, 3);
    const game::Room* gym = RoomAt("Gym");
    const game::Room* kitchen = RoomAt("Kitchen");
    EXPECT_GT(gym->GetCurrentMoneyRevenueRoom(), 0);
    EXPECT_GT(kitchen->GetCurrentMoneyRevenueRoom(), 0);
    EXPECT_DOUBLE_EQ(paidMoney, gym->GetCurrentMoneyRevenueRoom() + kitchen->GetCurrentMoneyRevenueRoom());
    EXPECT_DOUBLE_EQ(paidAudience, gym->GetCurrenAudienceRevenueRoom() + kitchen->GetCurrenAudienceRevenueRoom());

    // By now the studio is full of members: task 3 shares them two to a group.
    ASSERT_EQ(day->AllAvailableHuman.size(), 4u);
    EXPECT_EQ(people->CountAllNewbies, 0);
    EXPECT_TRUE(line->GuestList.empty());
    const auto& task3 = day->AllDayTaskForGym[2].AllGroupHuman;
    const auto& team = day->AllAvailableHuman;
    EXPECT_THAT(task3[0].AllHuman, ElementsAreArray({team[0], team[1]}));
    EXPECT_THAT(task3[1].AllHuman, ElementsAreArray({team[2], team[3]}));
    EXPECT_EQ(team[0]->SelectedEquipmentPlace, Piece("Gym/A"));
    EXPECT_EQ(team[1]->SelectedEquipmentPlace, Piece("Gym/B"));
    EXPECT_EQ(team[2]->SelectedEquipmentPlace, Piece("Kitchen/Fridge"));
    EXPECT_EQ(team[3]->SelectedEquipmentPlace, nullptr) << "A is taken by the first group";
    std::set<Human*> worked;
    Until(
        [&] {
            for (const char* path : {"Gym/A", "Gym/B", "Kitchen/Fridge"})
                if (Piece(path)->InProgress) worked.insert(Piece(path)->CurrentSpeaker);
            return worked.size() == 3;
        },
        20);
    EXPECT_THAT(worked, ::testing::UnorderedElementsAre(team[0], team[1], team[2]));

    dump = game::DumpState(host->scene);
    EXPECT_EQ(dump["team_size"], 4);
    EXPECT_EQ(dump["candidates"], 0);
    EXPECT_EQ(dump["waiting_line"]["guests"], nlohmann::ordered_json::array());
    EXPECT_EQ(dump["waiting_line"]["places_taken"], 0);
    EXPECT_EQ(dump["day"]["task"], 3);
    EXPECT_EQ(dump["day"]["groups"].size(), 2u);
    EXPECT_FLOAT_EQ(dump["day"]["time_in_period"].get<float>(), day->GetCurrentTime());
    EXPECT_THAT(dump["day"]["concert"].get<std::string>(), ::testing::EndsWith("%"));
    EXPECT_GE(doorWatch.closings, 1);
    EXPECT_TRUE(doorWatch.faults.empty()) << doorWatch.faults.front();

    // A restart brings the team of four back inside the studio, as members ready for the day.
    RestartRun();
    Frames(1);
    EXPECT_EQ(spawner->CountHumanPassedCasting, 4);
    const auto members = Everyone();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_THAT(day->AllAvailableHuman, ElementsAreArray(members));
    for (const Human* h : members) {
        EXPECT_TRUE(h->PassedCasting);
        EXPECT_TRUE(Inside(h->gameObject()->Position()));
    }
    Run(3);
    EXPECT_TRUE(line->GuestList.empty()) << "members never queue";
    EXPECT_EQ(Total(), 4) << "the team alone fills the gym's limit";

    // The dance room and then the interview room raise the limit to 8 and 12, counting the team.
    for (auto [room, limit] : {std::pair{"DanceRoom", 8}, std::pair{"Interview", 12}}) {
        RoomAt(room)->BuyMe();
        Run(0.7 * (limit - 4) + 1.5);
        EXPECT_EQ(Total(), limit) << room;
        EXPECT_EQ(static_cast<int>(Everyone().size()), limit) << room;
    }
    EXPECT_TRUE(doorWatch.faults.empty()) << doorWatch.faults.front();
}

} // namespace

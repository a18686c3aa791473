// A small working day: two test people walk round a wall to two purchased pieces of equipment, work for
// their levels' durations, are paid their levels' income and go back to loafing.
#include <cmath>
#include <map>

#include <gmock/gmock.h>

#include "engine/nav/NavMeshAgent.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/rooms/Equipment.h"
#include "support/GameFixture.h"

namespace {

using game::Equipment;
using game::Human;
using game::HumanMovementState;

// The wall stands between the people (x = -3) and the equipment (x = +3), longer than either row.
constexpr float kWallHalfX = 0.2f, kWallHalfZ = 4.f;

// The NMA and _Animator references name the very object being built, so each person needs a name
// of its own in the scene.
std::string Person(int _id, const std::string& _name, float _z) {
    // Inactive at load: a test person looks for equipment at its first frame, and equipment registers only
    // once it has bound to its table row.
    return R"({"id": )" + std::to_string(_id) + R"(, "name": ")" + _name + R"(", "active": false,
        "position": [-3, 0, )" + std::to_string(_z) + R"(], "components": [{"type": "NavMeshAgent"}, {"type": "Animator"},
        {"type": "Human", "IsTestHuman": true, "NMA": "@)" + _name + R"(", "_Animator": "@)" + _name + R"(",
         "IdleAnimationName": ["An_Char_Idle"], "CurrentState": "Loaf"}]})";
}

// The id becomes part of the saved keys: id 10 reads its level from CurrentLevel_10_treadmill. The
// reference to Studio/Gym is fixed, so the scene around it must have a Gym under Studio.
std::string Treadmill(int _id, const std::string& _name, float _z) {
    return R"({"id": )" + std::to_string(_id) + R"(, "name": ")" + _name + R"(", "position": [3, 0, )" +
           std::to_string(_z) + R"(], "components": [{"type": "Equipment", "Id": "treadmill", "Purchased": true,
         "AnimationName": "An_Run", "SelfRoomController": "@Studio/Gym"}]})";
}

// People and treadmills stand at the same z of -1.5 and 1.5, so a straight walk from x = -3 to x =
// 3 would cross the wall at x = 0. The wall's size of 0.4 by 8 is twice kWallHalfX and kWallHalfZ;
// change them together, or the checks watch the wrong area.
const std::string kStudio = R"({"objects": [
    {"id": 1, "name": "Studio", "components": [{"type": "RoomsController"}, {"type": "EquipmentController"},
        {"type": "ConcertController"}, {"type": "GameController"}, {"type": "RoomController", "Gym": "@Studio/Gym"}],
     "children": [{"id": 2, "name": "Gym", "components": [{"type": "Room", "TypeThisRoom": "gym"}],
                   "children": [)" + Treadmill(10, "Near", -1.5f) + ", " + Treadmill(11, "Far", 1.5f) + R"(]}]},
    {"id": 3, "name": "Floor", "components": [{"type": "NavFloor", "size": [20, 0, 20]}]},
    {"id": 4, "name": "Wall", "position": [0, 1, 0], "components": [{"type": "NavObstacle", "size": [0.4, 2, 8]}]},
    )" + Person(20, "Ann", -1.5f) + ", " + Person(21, "Bob", 1.5f) + "]}";

class WorkDay : public test::GameFixture {};

TEST_F(WorkDay, TwoTestPeopleWalkRoundTheWallWorkTheirLevelsAndArePaid) {
    // Different levels, so different durations and pay.
    prefs.SetInt("CurrentLevel_10_treadmill", 0);
    // The keys carry the ids given in kStudio, 10 for Near and 11 for Far, and are written before
    // the scene loads so that the equipment finds its level when it reads its saved state.
    prefs.SetInt("CurrentLevel_11_treadmill", 3);
    LoadScene(kStudio);
    Seconds(0.2);
    auto* wallet = game::GameController::Instance.get();
    // Taken before the people wake, so the sums at the end cover every payment of the run.
    const double money = wallet->CurrentCountMoney, audience = wallet->CurrentCountAudience;
    std::vector<Human*> people;
    for (const char* name : {"Ann", "Bob"}) {
        host->scene.Find(name)->SetActive(true);
        people.push_back(host->scene.Find(name)->GetComponent<Human>());
    }
    // People choose their equipment in their first frame, so one frame is enough for the
    // assertions below.
    Frames(1);

    // Keyed by equipment: if both people had chosen the same piece, the second would overwrite the
    // first and the size would be 1.
    std::map<Equipment*, Human*> worker;
    for (Human* h : people) {
        ASSERT_NE(h->SelectedEquipmentPlace, nullptr) << h->gameObject()->Name();
        worker[h->SelectedEquipmentPlace] = h;
    }
    ASSERT_EQ(worker.size(), 2u) << "each takes its own";

    // Times start at -1, which the clock does not reach, so a round that was not seen fails the
    // started and ended assertions instead of passing as time 0.
    struct Watch {
        double started = -1, ended = -1, paidMoney = 0, paidAudience = 0, widestZ = 0;
        bool enteredWall = false;
        nlohmann::ordered_json atWork;
    };
    std::map<Equipment*, Watch> seen;
    // Thirty seconds of game time have to hold the walk round the wall and the longer of the two
    // rounds, since the checks after the loop expect both to be over.
    for (int frame = 0; frame < static_cast<int>(30 / test::kStep); ++frame) {
        // Balances and InProgress are read before each frame and compared after it. A change of
        // InProgress marks the frame in which a round began or ended, and the growth of the
        // balance in the ending frame is that round's pay.
        const double moneyBefore = wallet->CurrentCountMoney, audienceBefore = wallet->CurrentCountAudience;
        std::map<Equipment*, bool> wasWorking;
        for (auto& [e, h] : worker) wasWorking[e] = e->InProgress;
        Frames(1);
        for (auto& [e, h] : worker) {
            Watch& w = seen[e];
            const glm::vec3 at = h->gameObject()->Position();
            // Sampled once per frame and latched, so a single frame inside the wall is enough to
            // fail.
            w.enteredWall |= std::abs(at.x) <= kWallHalfX && std::abs(at.z) <= kWallHalfZ;
            w.widestZ = std::max(w.widestZ, static_cast<double>(std::abs(at.z)));
            if (e->InProgress && !wasWorking[e]) {
                w.started = host->time.time;
                // The dump is taken at the start of work because the person is back in Loaf when
                // the loop ends. The index assumes that the dump lists Ann before Bob, the order
                // in which people was filled.
                w.atWork = game::DumpState(host->scene)["people"][h == people[0] ? 0 : 1];
            }
            if (!e->InProgress && wasWorking[e]) {
                w.ended = host->time.time;
                w.paidMoney = wallet->CurrentCountMoney - moneyBefore;
                w.paidAudience = wallet->CurrentCountAudience - audienceBefore;
            }
        }
    }

    for (auto& [e, h] : worker) {
        const std::string who = h->gameObject()->Name() + " at " + e->gameObject()->Name();
        const Watch& w = seen[e];
        EXPECT_FALSE(w.enteredWall) << who;
        // Both ends of the walk lie at |z| = 1.5, so a |z| above 4 can come only from the detour
        // round the wall's end.
        EXPECT_GT(w.widestZ, kWallHalfZ) << who << " went round the end of the wall";
        ASSERT_GE(w.started, 0) << who << " never started";
        ASSERT_GE(w.ended, 0) << who << " never finished";
        // Start and end are both read after a whole frame, so each can be off by up to a step;
        // hence two steps of tolerance.
        EXPECT_NEAR(w.ended - w.started, e->WorkDuration(), 2 * test::kStep) << who;
        ASSERT_NE(w.paidMoney, 0) << who << " and the other ended in the same frame";
        EXPECT_EQ(w.paidMoney, e->PayMoney()) << who;
        EXPECT_EQ(w.paidAudience, e->PayAudience()) << who;
        EXPECT_EQ(w.atWork["state"], "Casting") << who;
        EXPECT_EQ(w.atWork["equipment"], e->gameObject()->InstanceId()) << who;

        EXPECT_EQ(h->CurrentState, HumanMovementState::Loaf) << who;
        EXPECT_EQ(h->SelectedEquipmentPlace, nullptr) << who;
        EXPECT_TRUE(h->NMA->IsOn()) << who;
        EXPECT_FALSE(e->IsBusy) << who;
    }
    // Had both rounds ended in one frame, each measured payment would hold the income of both, so
    // different end times are a condition of the pay checks above.
    EXPECT_NE(seen.begin()->second.ended, std::next(seen.begin())->second.ended);
    double pay = 0, fans = 0;
    for (auto& [e, h] : worker) {
        pay += e->PayMoney();
        fans += e->PayAudience();
    }
    // Equality holds only if each piece paid exactly once: a second round or a lost payment would
    // show here.
    EXPECT_EQ(wallet->CurrentCountMoney, money + pay);
    EXPECT_EQ(wallet->CurrentCountAudience, audience + fans);
}

} // namespace

// The day sends a worker to other equipment while it walks to, or works at, the first: the first is free again
// and the worker goes on to the second, instead of both standing busy for good.
TEST_F(WorkDay, AWorkerSentElsewhereFreesTheFirstEquipmentAndWorksAtTheSecond) {
    // Each pass makes a new host and loads the scene again, so nothing of the first round carries
    // over to the second.
    for (const bool whileWorking : {false, true}) {
        SCOPED_TRACE(whileWorking ? "sent while working" : "sent on the way");
        MakeHost();
        LoadScene(kStudio);
        Seconds(0.2);
        // Bob stays asleep, so the other treadmill is free when Ann is sent to it.
        host->scene.Find("Ann")->SetActive(true);
        Human* ann = host->scene.Find("Ann")->GetComponent<Human>();
        Frames(1);
        Equipment* first = ann->SelectedEquipmentPlace;
        ASSERT_NE(first, nullptr);
        Equipment* second = host->scene.Find("Studio/Gym/Near")->GetComponent<Equipment>();
        // The test does not assume which treadmill Ann chose; it takes the other one as the
        // second.
        if (second == first) second = host->scene.Find("Studio/Gym/Far")->GetComponent<Equipment>();

        // Waiting for InProgress, with 600 frames as the limit, catches her at work; half a second
        // leaves her still walking. The assertion below confirms which of the two situations was
        // reached.
        if (whileWorking)
            for (int i = 0; i < 600 && !first->InProgress; ++i) Frames(1);
        else
            Seconds(0.5);
        ASSERT_EQ(first->InProgress, whileWorking);
        // What the day's distribution does.
        second->UseIt(ann);
        ann->SelectedEquipmentPlace = second;

        // Both flags are latched because the two events need not fall in the same frame. The loop
        // stops once both were seen, and its 240 seconds matter only on failure.
        bool firstFreed = false, workedAtSecond = false;
        // Long enough for any level's work at the first, then the walk on.
        for (int frame = 0; frame < static_cast<int>(240 / test::kStep) && !(firstFreed && workedAtSecond); ++frame) {
            Frames(1);
            // Freed means both halves of the booking are gone: the busy flag and the person it was
            // held for.
            firstFreed |= !first->IsBusy && first->CurrentSpeaker == nullptr;
            workedAtSecond |= second->InProgress && second->CurrentSpeaker == ann;
        }
        EXPECT_TRUE(firstFreed);
        EXPECT_TRUE(workedAtSecond);
    }
}

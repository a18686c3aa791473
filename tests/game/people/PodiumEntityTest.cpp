// The casting podium on a walkable floor: who it calls, the performance, the pay, and the new member.
#include <algorithm>

#include <gmock/gmock.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/config/RoomsController.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/people/HumanController.h"
#include "game/people/HumanSpawner.h"
#include "game/people/PodiumEntity.h"
#include "game/people/WaitingLine.h"
#include "game/rooms/Room.h"
#include "game/rooms/RoomController.h"
#include "game/schedule/ScheduleDayController.h"
#include "support/GameFixture.h"

namespace {

using game::Human;
using game::HumanController;
using game::HumanMovementState;
using game::PodiumEntity;
using game::WaitingLine;

// Used both as the object's id in the scene and in the name of the saved level, so the two cannot
// drift apart.
constexpr int kPodiumId = 40;
// The scene text repeats these coordinates as literals; change both together.
const glm::vec3 kPodium{0, 0, 3};

// Tests name just the fields they change, as in {.places = 1, .guests = 2}; designated
// initialisers must follow the order of declaration. With fewer places than guests, the last
// guests find the line full.
struct Options {
    bool roomBought = true;
    int places = 5;
    int guests = 3;
};

// A floor, the casting room with its podium, a line running away from the podium along -z, guests standing
// beside it, and one loafing point far off.
std::string Scene(const Options& _o) {
    // Three pieces are built first and pasted in at the end: references to the places for the
    // WaitingLine, the place objects, and the guests.
    std::string refs, places, guests;
    for (int i = 0; i < _o.places; ++i) {
        const std::string name = "P" + std::to_string(i);
        refs += std::string(i ? ", " : "") + "\"@Line/" + name + "\"";
        // Ids run from 10 and places lie 1.5 apart: P0 at z = 0, P1 at -1.5, P2 at -3. The
        // thirty-first place would take id 40, which is the podium's.
        places += std::string(i ? ", " : "") + "{\"id\": " + std::to_string(10 + i) + ", \"name\": \"" + name +
                  "\", \"position\": [0, 0, " + std::to_string(-1.5 * i) + "], \"components\": [" +
                  "{\"type\": \"WaitingLinePlace\", \"Place\": \"@Line/" + name + "\"}]}";
    }
    for (int i = 0; i < _o.guests; ++i) {
        const std::string name = "G" + std::to_string(i);
        // Unlike the places, a guest starts with a comma even when it is the first, because the
        // list follows the Line object. Guest ids go up in tens to leave room for the bubble: G1
        // is 60 and its Bubble 61.
        guests += ", {\"id\": " + std::to_string(50 + 10 * i) + ", \"name\": \"" + name + "\", \"tag\": \"Human\"," +
                  " \"position\": [3, 0, " + std::to_string(-1.5 * i) + "], \"components\": [" +
                  R"({"type": "NavMeshAgent"}, {"type": "Animator"},
                     {"type": "Human", "NMA": "@)" + name + R"(", "_Animator": "@)" + name + R"(",
                      "_HumanEmoji": "@)" + name + R"(", "IdleAnimationName": ["An_Char_Idle"], "CurrentState": "WalkingOnStreet"},
                     {"type": "HumanEmoji", "AllEmoji": ["Happy", "Sad", "Love", "Angry", "Star"], "EmojiContainer": "@)" +
                  name + R"(/Bubble"}], "children": [{"id": )" + std::to_string(51 + 10 * i) +
                  R"(, "name": "Bubble", "components": [{"type": "SpriteRenderer"}]}]})";
    }
    // CountAllNewbies starts at the number of guests, so the tests can watch it fall as guests are
    // hired. All loafing and waiting points are the one object Far, some 19 units from the podium,
    // so a guest who loafs has nowhere to go that is near it.
    return R"({"objects": [
      {"id": 1, "name": "Floor", "components": [{"type": "NavFloor", "size": [40, 0, 40]}]},
      {"id": 2, "name": "Studio", "components": [{"type": "RoomsController"}, {"type": "GameController"},
        {"type": "EquipmentController"}, {"type": "ConcertController"}, {"type": "HumanController", "CountAllNewbies": )" +
           std::to_string(_o.guests) + R"(},
        {"type": "HumanSpawner"}, {"type": "RoomController", "Casting": "@Casting"},
        {"type": "LocationController", "AllLoafInsidePoint": ["@Far"], "AllWaitInterviewPoints": ["@Far"],
         "AllWaitcCastingPoints": ["@Far"], "AllWaitKithcenPoints": ["@Far"], "AllWaitGymPoints": ["@Far"],
         "AllWaitDanceRoomPoints": ["@Far"], "AllWaitBedroomPoints": ["@Far"]},
        {"type": "WaitingLine", "AllWaitingLinePlaces": [)" +
           refs + R"(]}]},
      {"id": 3, "name": "Far", "position": [15, 0, 15]},
      {"id": 4, "name": "Casting", "components": [{"type": "Room", "TypeThisRoom": "casting", "Purchased": )" +
           (_o.roomBought ? "true" : "false") + R"(}],
       "children": [{"id": )" + std::to_string(kPodiumId) + R"(, "name": "Podium", "position": [0, 0, 3], "rotation": [0, 180, 0],
         "components": [{"type": "PodiumEntity", "Id": "podium", "Purchased": true, "CanUsed": false,
                         "NoAddedToList": true, "ParentRoom": "@Casting", "SelfRoomController": "@Casting"}]}]},
      {"id": 5, "name": "Line", "children": [)" +
           places + "]}" + guests + "]}";
}

class Podium : public test::GameFixture {
protected:
    void Load(const Options& _o = {}) {
        // A new host for each Load lets a test load several scenes in a loop. The schedule has to
        // be added after this, and the pointers below are fetched again every time; do not keep
        // any from an earlier Load.
        MakeHost();
        schedule = Object("Schedule")->AddComponent<game::ScheduleDayController>();
        LoadScene(Scene(_o));
        podium = host->scene.Find("Casting/Podium")->GetComponent<PodiumEntity>();
        wallet = game::GameController::Instance;
        people = HumanController::Instance;
    }
    Human* Guest(int _i) const { return host->scene.Find("G" + std::to_string(_i))->GetComponent<Human>(); }
    engine::GameObject* Place(int _i) const { return host->scene.Find("Line/P" + std::to_string(_i)); }
    // Frames until `_done` holds; false after `_seconds`.
    template <class F>
    bool Until(F _done, double _seconds) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame. The number of frames is rounded down.
        for (int i = 0; i < static_cast<int>(_seconds / test::kStep); ++i) {
            if (_done()) return true;
            Frames(1);
        }
        return _done();
    }
    // at() throws on a row the table does not have, so a short table shows up as a failed test.
    const game::RoomConfig& Row(std::size_t _i) const { return game::RoomsController::Instance->CastingRoom.at(_i); }

    game::ScheduleDayController* schedule = nullptr;
    PodiumEntity* podium = nullptr;
    game::GameController* wallet = nullptr;
    HumanController* people = nullptr;
};

TEST_F(Podium, CallsNobodyWhileTheCastingRoomIsNotBought) {
    Load({.roomBought = false});
    // The podium's loop takes a step once a second. Six and a half seconds contain six steps, and
    // the half keeps the count below clear of a step falling right on the edge.
    Seconds(6.5);
    EXPECT_EQ(podium->CurrentSpeaker, nullptr);
    EXPECT_EQ(WaitingLine::Instance->GuestList.size(), 3u);
    EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(), "Podium LOOP"), 6);

    // Buying is done by setting the flag while the scene runs: the loop looks at it again on its
    // next step, so a guest is called within about a second and without a reload.
    game::RoomController::Instance->Casting->Purchased = true;
    Seconds(1.1);
    EXPECT_EQ(podium->CurrentSpeaker, Guest(0));
}

TEST_F(Podium, TheFrontGuestDancesIsPaidAndJoinsTheTeam) {
    Load();
    Human* first = Guest(0);
    ASSERT_TRUE(Until([&] { return podium->CurrentSpeaker != nullptr; }, 1.1));
    EXPECT_EQ(podium->CurrentSpeaker, first);
    EXPECT_EQ(first->TargetPos, podium->gameObject());
    // No level has been saved here, so the first row of the casting table applies.
    EXPECT_FLOAT_EQ(podium->PlaceTimerMax, Row(0).PlaceTimer);
    // The line moves up behind the called guest.
    EXPECT_THAT(WaitingLine::Instance->GuestList, ::testing::ElementsAre(Guest(1), Guest(2)));
    // The guests behind have new targets as soon as the first is called, long before it has
    // reached the podium.
    EXPECT_EQ(Guest(1)->TargetPos, Place(0));
    EXPECT_EQ(Guest(2)->TargetPos, Place(1));

    // It walks over still waiting in line, and dances once there.
    ASSERT_TRUE(Until([&] { return first->CurrentState != HumanMovementState::WaitingInLine; }, 10));
    EXPECT_EQ(first->CurrentState, HumanMovementState::Casting);
    // The dance must not begin on the way: when the state changes, the guest already stands at the
    // podium, give or take 0.35.
    EXPECT_LT(glm::distance(first->gameObject()->Position(), kPodium), 0.35f);
    EXPECT_TRUE(podium->InProgress);
    EXPECT_THAT(Human::AllDanceAnimationName, ::testing::Contains(first->_Animator->CurrentState()));

    // Read during the dance, before any pay, so the checks below compare differences and do not
    // depend on what the studio starts with.
    const double money = wallet->CurrentCountMoney, audience = wallet->CurrentCountAudience;
    const double danceStart = host->time.time;
    ASSERT_TRUE(Until([&] { return first->CurrentState == HumanMovementState::Loaf; }, 20));
    // Start and end are both noticed at frame ends, so each may be off by a step; hence the margin
    // of two.
    EXPECT_NEAR(host->time.time - danceStart, Row(0).PlaceTimer, 2 * test::kStep);
    EXPECT_EQ(first->_Animator->CurrentState(), "An_Char_Idle");

    // Paid one second after the end of the dance, money and audience of the row, once.
    Seconds(0.9);
    // Together with the check 0.2 seconds later this brackets the payment: nothing after 0.9
    // seconds, everything by 1.1.
    EXPECT_EQ(wallet->CurrentCountMoney, money);
    EXPECT_FALSE(first->PassedCasting);
    Seconds(0.2);
    EXPECT_EQ(wallet->CurrentCountMoney, money + Row(0).IncomeMoney);
    EXPECT_EQ(wallet->CurrentCountAudience, audience + Row(0).IncomeAudience);
    EXPECT_TRUE(first->PassedCasting);
    // Being hired does not change the state again; the guest went to Loaf when the dance ended.
    EXPECT_EQ(first->CurrentState, HumanMovementState::Loaf);
    EXPECT_FALSE(podium->InProgress);
    EXPECT_EQ(host->scene.Find("G0/Bubble")->GetComponent<engine::SpriteRenderer>()->sprite, "Star");
    // Joining shows in four places: the controller's list, the schedule's list of available
    // people, the spawner's count of those who passed, and the count of newbies, which drops from
    // 3 to 2.
    EXPECT_THAT(people->AllNewbies, ::testing::ElementsAre(first));
    EXPECT_THAT(schedule->AllAvailableHuman, ::testing::ElementsAre(first));
    EXPECT_EQ(game::HumanSpawner::Instance->CountHumanPassedCasting, 1);
    EXPECT_EQ(people->CountAllNewbies, 2);

    // Three more one-second steps, then the next guest is called; nobody is paid twice.
    ASSERT_TRUE(Until([&] { return podium->CurrentSpeaker == Guest(1); }, 3.1));
    // Calling the next guest is also what has let go of the first: its target no longer points at
    // the podium.
    EXPECT_EQ(first->TargetPos, nullptr);
    EXPECT_EQ(wallet->CurrentCountMoney, money + Row(0).IncomeMoney);
    EXPECT_THAT(WaitingLine::Instance->GuestList, ::testing::ElementsAre(Guest(2)));
    // Its second move up: it began at P2, went to P1 when the first guest was called, and now
    // stands in front.
    EXPECT_EQ(Guest(2)->TargetPos, Place(0));
}

TEST_F(Podium, TheLevelPicksTheCastingRowAndPastTheTableTheLastRow) {
    struct Case {
        int level;
        // Zero is free to serve as the marker because row 0 is already covered by the test above,
        // which saves no level.
        std::size_t row;  // 0 for the last
    };
    for (const Case& c : {Case{2, 2}, Case{100000, 0}}) {
        // The key joins the object's id and the podium's own Id, here "CurrentLevel_40_podium". It
        // is written before Load so that the new scene finds it; the preferences outlive the host
        // that Load replaces.
        prefs.SetInt("CurrentLevel_" + std::to_string(kPodiumId) + "_podium", c.level);
        Load({.guests = 1});
        const auto& rows = game::RoomsController::Instance->CastingRoom;
        // Level 2 reads row 2; level 100000 lies past the end and falls back to the last row.
        const game::RoomConfig& row = c.row ? rows.at(c.row) : rows.back();
        const double money = wallet->CurrentCountMoney;
        ASSERT_TRUE(Until([&] { return Guest(0)->PassedCasting; }, 30)) << c.level;
        EXPECT_FLOAT_EQ(podium->PlaceTimerMax, row.PlaceTimer) << c.level;
        EXPECT_EQ(wallet->CurrentCountMoney, money + row.IncomeMoney) << c.level;
    }
}

TEST_F(Podium, AGuestWhoFoundTheLineFullIsBroughtOverWhenItsTurnComes) {
    // One place for two guests: the first takes it and the second finds the line full.
    Load({.places = 1, .guests = 2});
    Human* late = Guest(1);
    Frames(1);
    EXPECT_EQ(late->CurrentState, HumanMovementState::Loaf);
    // The limit is long because the first guest's whole turn comes before this: walk, dance, pay
    // and the pause after it.
    ASSERT_TRUE(Until([&] { return podium->CurrentSpeaker == late; }, 30));
    // Out of Loaf at once, so its loafing cannot take it elsewhere on the way.
    EXPECT_EQ(late->CurrentState, HumanMovementState::WaitingInLine);
    EXPECT_EQ(late->TargetPos, podium->gameObject());
    ASSERT_TRUE(Until([&] { return late->CurrentState == HumanMovementState::Casting; }, 20));
    EXPECT_LT(glm::distance(late->gameObject()->Position(), kPodium), 0.35f);
    ASSERT_TRUE(Until([&] { return late->PassedCasting; }, 20));
    // Both are hired in the order they were called, which brings the count of newbies from 2 down
    // to 0.
    EXPECT_THAT(people->AllNewbies, ::testing::ElementsAre(Guest(0), late));
    EXPECT_EQ(people->CountAllNewbies, 0);
}

} // namespace

// The waiting line: places front first, guests keeping their turn, moving up when the front is taken.
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "game/Game.h"
#include "game/people/Human.h"
#include "game/people/WaitingLine.h"
#include "game/people/WaitingLinePlace.h"
#include "game/rooms/Equipment.h"
#include "support/GameFixture.h"

namespace {

using game::Human;
using game::HumanMovementState;
using game::WaitingLine;

// A line of `_places` places and `_guests` people who join it at their first frame, in scene order.
std::string Scene(int _places, int _guests) {
    // Place points at a child called Spot, not at the place object, so a test can tell which of
    // the two a guest is sent to. Ids start at 10 for places, 30 for spots and 50 for guests,
    // which leaves room for twenty places.
    std::string refs, places, guests;
    for (int i = 0; i < _places; ++i) {
        const std::string name = "P" + std::to_string(i);
        refs += std::string(i ? ", " : "") + "\"@Line/" + name + "\"";
        places += std::string(i ? ", " : "") + "{\"id\": " + std::to_string(10 + i) + ", \"name\": \"" + name +
                  "\", \"components\": [{\"type\": \"WaitingLinePlace\", \"Place\": \"@Line/" + name + "/Spot\"}]," +
                  " \"children\": [{\"id\": " + std::to_string(30 + i) + ", \"name\": \"Spot\"}]}";
    }
    // The guests have no navigation agent: these tests look at targets and states, and nobody has
    // to arrive.
    for (int i = 0; i < _guests; ++i)
        guests += ", {\"id\": " + std::to_string(50 + i) + ", \"name\": \"G" + std::to_string(i) +
                  "\", \"components\": [{\"type\": \"Human\", \"CurrentState\": \"WalkingOnStreet\"}]}";
    return R"({"objects": [{"id": 1, "name": "Line", "components": [{"type": "WaitingLine", "AllWaitingLinePlaces": [)" +
           refs + "]}], \"children\": [" + places + "]}" + guests + "]}";
}

class Line : public test::GameFixture {
protected:
    void Load(int _places, int _guests) {
        LoadScene(Scene(_places, _guests));
        // Guests join the line in this frame, so line checks made without it would find nobody
        // there.
        Frames(1);  // everybody's first frame
        line = WaitingLine::Instance;
    }
    Human* Guest(int _i) const { return host->scene.Find("G" + std::to_string(_i))->GetComponent<Human>(); }
    engine::GameObject* Spot(int _i) const { return host->scene.Find("Line/P" + std::to_string(_i) + "/Spot"); }
    // One flag per place in the line's own order, front first, so a single comparison covers the
    // whole line.
    std::vector<bool> Empty() const {
        std::vector<bool> out;
        for (const auto* p : line->AllWaitingLinePlaces) out.push_back(p->IsEmpty);
        return out;
    }

    WaitingLine* line = nullptr;
};

TEST_F(Line, TakingTheFrontMovesEveryoneUpOnePlace) {
    Load(5, 3);
    EXPECT_THAT(line->GuestList, ::testing::ElementsAre(Guest(0), Guest(1), Guest(2)));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Guest(i)->CurrentState, HumanMovementState::WaitingInLine);
        EXPECT_EQ(Guest(i)->TargetPos, Spot(i));
    }
    EXPECT_THAT(Empty(), ::testing::ElementsAre(false, false, false, true, true));

    // No frame runs between this call and the checks below: the front guest leaves the list and
    // the others get their new places inside GiveGuest itself.
    EXPECT_EQ(line->GiveGuest(), Guest(0));
    EXPECT_EQ(Guest(0)->CurrentState, HumanMovementState::WaitingInLine);  // the podium decides what comes next
    EXPECT_THAT(line->GuestList, ::testing::ElementsAre(Guest(1), Guest(2)));
    EXPECT_EQ(Guest(1)->TargetPos, Spot(0));
    EXPECT_EQ(Guest(2)->TargetPos, Spot(1));
    // Three places were taken and two are now. The one that falls free is the last, not the front,
    // since everyone has moved up.
    EXPECT_THAT(Empty(), ::testing::ElementsAre(false, false, true, true, true));

    const auto state = game::DumpState(host->scene)["waiting_line"];
    // Guest ids are 50 plus the index, so 51 and 52 are the second and third guest, in line order.
    EXPECT_EQ(state["guests"], nlohmann::ordered_json::array({51, 52}));
    EXPECT_EQ(state["places_taken"], 2);
}

TEST_F(Line, AGuestWhoFindsTheLineFullLoafsButKeepsItsTurn) {
    Load(2, 3);
    Human* late = Guest(2);
    EXPECT_EQ(late->CurrentState, HumanMovementState::Loaf);
    EXPECT_EQ(late->TargetPos, nullptr);
    EXPECT_THAT(line->GuestList, ::testing::ElementsAre(Guest(0), Guest(1), late));

    // Moving up serves only those standing in the line, even with a place free.
    EXPECT_EQ(line->GiveGuest(), Guest(0));
    EXPECT_EQ(Guest(1)->TargetPos, Spot(0));
    EXPECT_EQ(late->CurrentState, HumanMovementState::Loaf);
    // The second place is free, yet the late guest has not been moved into it.
    EXPECT_THAT(Empty(), ::testing::ElementsAre(false, true));

    EXPECT_EQ(line->GiveGuest(), Guest(1));
    // Loafing did not cost it its turn: it is still handed out after those who came before it,
    // though it never stood on a place.
    EXPECT_EQ(line->GiveGuest(), late);
    EXPECT_THAT(Empty(), ::testing::ElementsAre(true, true));
}

TEST_F(Line, AGuestBoundToEquipmentIsKeptButGetsNoPlace) {
    Load(2, 0);
    auto* worker = Object("W")->AddComponent<Human>();
    // Set before AddGuest, because the binding to equipment is what denies the worker a place;
    // both places are free.
    worker->SelectedEquipmentPlace = Object("Bench")->AddComponent<game::Equipment>();
    line->AddGuest(worker);
    EXPECT_EQ(worker->CurrentState, HumanMovementState::Loaf);
    EXPECT_THAT(line->GuestList, ::testing::ElementsAre(worker));
    EXPECT_THAT(Empty(), ::testing::ElementsAre(true, true));
}

TEST_F(Line, AnEmptyLineGivesNobodyAndSaysSo) {
    Load(3, 0);
    // The caller gets a null pointer rather than an error, so it has to check the result; the log
    // line is the one other trace.
    EXPECT_EQ(line->GiveGuest(), nullptr);
    EXPECT_TRUE(log->Contains("GiveGuest"));
}

} // namespace

// Interview places: started when bought or at the first frame of a later run, and worked like any equipment.
#include <algorithm>

#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "game/config/RoomsController.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/people/InterviewEntity.h"
#include "support/GameFixture.h"

namespace {

using game::Human;
using game::HumanMovementState;
using game::InterviewEntity;

// Builds a studio with one interview table and follows it through purchase, restart and one paid
// work cycle. Interviews finds the table by path and counts its InitMe log lines, which serve as
// the sign that it was started. Both tests buy in the same order: activate the object, BuyMe, then
// InitMe. After that the table works on its own as time is stepped, and the results are read from
// the member, the animators and the wallet.
const std::string kStudio = R"({"objects": [{"id": 1, "name": "Studio", "components": [{"type": "RoomsController"},
    {"type": "EquipmentController"}, {"type": "ConcertController"}, {"type": "GameController"},
    {"type": "RoomController", "Interview": "@Studio/Interview"}],
  "children": [{"id": 2, "name": "Interview", "components": [{"type": "Room", "TypeThisRoom": "interview"}],
    "children": [{"id": 10, "name": "Table", "position": [0, 0, 0], "components": [{"type": "InterviewEntity",
        "Id": "interview_table", "SelfRoomController": "@Studio/Interview", "ParentRoom": "@Studio/Interview",
        "IsSittingPlace": true, "PivotPlace": "@Studio/Interview/Table/Chair", "AnimationName": "An_Answer",
        "InterviewerAnimator": "@Studio/Interview/Table/Interviewer"}],
      "children": [{"id": 11, "name": "Chair", "position": [0, 0, 1]},
                   {"id": 12, "name": "Interviewer", "components": [{"type": "Animator"}]}]}]}]}]})";

class Interviews : public test::GameFixture {
protected:
    InterviewEntity* Table() const {
        return host->scene.Find("Studio/Interview/Table")->GetComponent<InterviewEntity>();
    }
    // Matches whole lines, so a longer message that contains the word is not counted.
    long InitMeLines() const { return std::ranges::count(log->lines, std::string("InitMe")); }
};

TEST_F(Interviews, InitMeIsLoggedOnceWhenBoughtAndAtTheFirstFrameOfALaterRun) {
    LoadScene(kStudio);
    Seconds(0.3);
    EXPECT_EQ(InitMeLines(), 0);  // not bought: asleep
    auto* table = Table();
    table->gameObject()->SetActive(true);
    table->BuyMe();
    table->InitMe();
    // Three more seconds cover the table's own first frames, which must not log a second start
    // after the explicit InitMe.
    Seconds(3);
    EXPECT_EQ(InitMeLines(), 1);

    // Nothing is bought again here: the line that follows the first frame shows that the purchase
    // was kept across the restart.
    Restart(kStudio);
    EXPECT_EQ(InitMeLines(), 0);
    Frames(1);
    EXPECT_EQ(InitMeLines(), 1);
    Seconds(3);
    EXPECT_EQ(InitMeLines(), 1);
}

TEST_F(Interviews, AMemberIsPaidLikeAtAnyEquipmentAndLeftUninterviewed) {
    LoadScene(kStudio);
    Frames(1);
    auto* table = Table();
    table->gameObject()->SetActive(true);
    table->BuyMe();
    table->InitMe();
    Seconds(0.3);
    // Stops the test before the row is dereferenced on the next line.
    ASSERT_NE(table->SelfRoomEquipmentConfig, nullptr);
    const auto& row = *table->SelfRoomEquipmentConfig;

    auto* o = host->scene.CreateObject("Member");
    o->SetPosition({0.1f, 0.f, 0.f});  // at the table already: no navigation here
    auto* member = o->AddComponent<Human>();
    member->_Animator = o->AddComponent<engine::Animator>();
    member->IdleAnimationName = {"An_Char_Idle"};
    member->PassedCasting = true;
    member->CurrentState = HumanMovementState::Loaf;
    // UseIt makes the table busy with this member; the member's own reference to the table is set
    // by hand, and finishing the work must clear it again.
    table->UseIt(member);
    member->SelectedEquipmentPlace = table;

    auto* wallet = game::GameController::Instance.get();
    // Taken after the purchase, so the price does not enter the differences checked below.
    const double money = wallet->CurrentCountMoney, audience = wallet->CurrentCountAudience;
    Seconds(1.1);
    EXPECT_EQ(member->CurrentState, HumanMovementState::Casting);
    EXPECT_EQ(member->_Animator->CurrentState(), "An_Answer");
    EXPECT_EQ(host->scene.Find("Studio/Interview/Table/Interviewer")->GetComponent<engine::Animator>()->CurrentState(),
              "An_Char_Visitor_2");
    EXPECT_FLOAT_EQ(table->PlaceTimerMax, (*row.WorkPlaceCooldown)[0]);
    // Work had already begun at the previous check, so one full cooldown plus 0.1 s is sure to
    // reach its end.
    Seconds(table->PlaceTimerMax + 0.1);
    // Exactly one payment of the first income entry; a second cycle would pay twice and fail.
    EXPECT_EQ(wallet->CurrentCountMoney, money + (*row.IncomeMoney)[0]);
    EXPECT_EQ(wallet->CurrentCountAudience, audience + (*row.IncomeAudience)[0]);
    EXPECT_EQ(member->CurrentState, HumanMovementState::Loaf);
    EXPECT_EQ(member->SelectedEquipmentPlace, nullptr);
    // Working at an interview table as a member does not count as passing the interview.
    EXPECT_FALSE(member->PassedInterview);
    EXPECT_FALSE(table->IsBusy);
}

} // namespace

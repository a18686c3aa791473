// Equipment: its per-level rules, binding to the table, its saved state, and the work cycle.
#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "game/config/RoomsController.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/rooms/Equipment.h"
#include "game/rooms/RoomController.h"
#include "game/schedule/ConcertController.h"
#include "support/GameFixture.h"

namespace {

using game::Equipment;
using game::EquipmentController;
using game::Human;
using game::HumanMovementState;
using game::RoomEquipmentConfig;

// Each array is clamped on its own: cooldowns {5, 4} give 5 at level 0 and 4 from level 1 on,
// while incomes {10, 20, 30} still grow at level 2 and stay at 30 for level 3.
TEST(EquipmentLevels, PastTheEndOfAnArrayItsLastElementHolds) {
    RoomEquipmentConfig row;
    row.WorkPlaceCooldown = std::vector<float>{5, 4};
    row.IncomeMoney = std::vector<double>{10, 20, 30};
    row.AllPrice = std::vector<double>{50, 75};
    struct Case {
        int level;
        float duration;
        double pay, revenue, price;
    };
    // No level pays less or works slower than the one before it. Audience has no array: pay falls back
    // to 100, revenue to 300.
    for (const Case& c : {Case{0, 5, 10, 10, 50}, Case{1, 4, 20, 20, 75}, Case{2, 4, 30, 30, 75},
                          Case{3, 4, 30, 30, 75}}) {
        // No scene is needed: the getters work from the row and the level alone. The equipment
        // keeps only a pointer to the row, so the row has to outlive it.
        Equipment e;
        e.SelfRoomEquipmentConfig = &row;
        e.CurrentLevel = c.level;
        EXPECT_FLOAT_EQ(e.WorkDuration(), c.duration) << c.level;
        EXPECT_EQ(e.PayMoney(), c.pay) << c.level;
        EXPECT_EQ(e.GetMoneyRevenue(), c.revenue) << c.level;
        EXPECT_EQ(e.Price(), c.price) << c.level;
        EXPECT_EQ(e.PayAudience(), 100) << c.level;
        EXPECT_EQ(e.GetAudienceRevenue(), 300) << c.level;
    }
    // Without a row each getter has its own fallback: 10 seconds of work, 100 pay, 300 revenue and
    // a price of 100.
    Equipment unbound;
    EXPECT_FLOAT_EQ(unbound.WorkDuration(), 10);
    EXPECT_EQ(unbound.PayMoney(), 100);
    EXPECT_EQ(unbound.GetMoneyRevenue(), 300);
    EXPECT_EQ(unbound.Price(), 100);
    RoomEquipmentConfig empty;
    // An array that is present but empty has no last element to hold, so it must give the same
    // fallback price as a missing one.
    empty.AllPrice = std::vector<double>{};
    unbound.SelfRoomEquipmentConfig = &empty;
    EXPECT_EQ(unbound.Price(), 100);
}

// A studio with the gym and some equipment of the shipped table ("treadmill" is a gym piece).
std::string Studio(const std::string& equipment) {
    // The text goes straight into Gym's children array, so a caller with several pieces joins them
    // with commas.
    return R"({"objects": [{"id": 1, "name": "Studio", "components": [{"type": "RoomsController"},
        {"type": "EquipmentController"}, {"type": "ConcertController"}, {"type": "GameController"},
        {"type": "RoomController", "Gym": "@Studio/Gym"}],
      "children": [{"id": 2, "name": "Gym", "components": [{"type": "Room", "TypeThisRoom": "gym"}],
                    "children": [)" + equipment + "]}]}]}";
}

// The extra text is spliced in after the component's last property, so it must begin with a comma.
// The children text is the inside of a JSON array: whole objects, separated by commas.
std::string Piece(int id, const std::string& name, const std::string& equipmentId, const std::string& extra = "",
                  const std::string& children = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "position": [0, 0, 0],
        "components": [{"type": "Equipment", "Id": ")" + equipmentId + R"(", "SelfRoomController": "@Studio/Gym")" +
           extra + "}], \"children\": [" + children + "]}";
}

class Equipments : public test::GameFixture {
protected:
    // Finds hidden pieces too, which the tests of unbought equipment rely on. The result of Find
    // is used unchecked, so the name must be that of a direct child of Gym.
    Equipment* Get(const std::string& name) const {
        return host->scene.Find("Studio/Gym/" + name)->GetComponent<Equipment>();
    }
    // Returns the table's own element, not a copy, so its address can be compared with a piece's
    // SelfRoomEquipmentConfig. An unknown id throws and fails the test at once.
    const RoomEquipmentConfig& Row(const std::string& id) const {
        for (const auto& r : game::RoomsController::Instance->AllRoomEquipmentConfig)
            if (r.NameWorkPlace == id) return r;
        throw std::runtime_error("no row " + id);
    }
};

// A piece whose id is not in the table gets no row and a log entry, yet it is registered like the
// others, in scene order.
TEST_F(Equipments, BindingFindsTheRowHidesWhatIsNotBoughtAndRegistersEverything) {
    LoadScene(Studio(Piece(10, "Treadmill", "treadmill") + "," + Piece(11, "Ghost", "nosuch")));
    Seconds(0.3);
    auto* treadmill = Get("Treadmill");
    auto* ghost = Get("Ghost");
    EXPECT_EQ(treadmill->SelfRoomEquipmentConfig, &Row("treadmill"));
    EXPECT_EQ(ghost->SelfRoomEquipmentConfig, nullptr);
    EXPECT_TRUE(log->Contains("Config not found, for: Ghost  nosuch"));
    EXPECT_FALSE(treadmill->gameObject()->ActiveSelf());
    EXPECT_FALSE(ghost->gameObject()->ActiveSelf());
    EXPECT_THAT(EquipmentController::Instance->AllEquipments, ::testing::ElementsAre(treadmill, ghost));
    Seconds(3);
    EXPECT_EQ(EquipmentController::Instance->AllEquipments.size(), 2u);  // bound once: the routine ended
}

TEST_F(Equipments, PresetPurchaseWinsOverTheSaveCountsOnceAndAddsItsRevenueToTheRoom) {
    prefs.SetInt("Purchased_10_treadmill", 0);
    // Only the saved purchase is overridden by the scene's preset. The saved level still counts,
    // which is why the revenue below is expected from index 1 of the income arrays.
    prefs.SetInt("CurrentLevel_10_treadmill", 1);
    LoadScene(Studio(Piece(10, "Treadmill", "treadmill", R"(, "Purchased": true)")));
    Seconds(1.3);
    auto* e = Get("Treadmill");
    EXPECT_TRUE(e->Purchased);
    EXPECT_TRUE(e->gameObject()->ActiveSelf());
    EXPECT_EQ(game::ConcertController::Instance->CountWorkPlacePurchasing, 1);
    auto* gym = game::RoomController::Instance->Gym;
    EXPECT_EQ(gym->StartMoneyRevenueFromEquipment, (*Row("treadmill").IncomeMoney)[1]);
    EXPECT_EQ(gym->StartAudienceRevenueFromEquipment, (*Row("treadmill").IncomeAudience)[1]);
    EXPECT_TRUE(log->Contains(" gym"));
}

// Both pieces share the table id, so only the instance id in the key keeps their saves apart.
TEST_F(Equipments, PurchaseAndLevelSurviveARestartUnderKeysWithTheInstanceId) {
    const std::string scene = Studio(Piece(10, "Left", "treadmill") + "," + Piece(11, "Right", "treadmill"));
    LoadScene(scene);
    Seconds(0.3);
    auto* left = Get("Left");
    EXPECT_EQ(left->SelfRoomEquipmentConfig, Get("Right")->SelfRoomEquipmentConfig);  // same Id, same row
    // An unbought piece is hidden, and a hidden one saves nothing, so it is shown by hand before
    // it is bought.
    left->gameObject()->SetActive(true);
    left->BuyMe();
    left->InitMe();
    left->CurrentLevel = 2;
    // No pause is sent first: the restart itself has to bring the state into the prefs. Pointers
    // such as left belong to the old scene, so the pieces are looked up again afterwards.
    Restart(scene);
    EXPECT_EQ(prefs.GetInt("Purchased_10_treadmill"), 1);
    EXPECT_EQ(prefs.GetInt("CurrentLevel_10_treadmill"), 2);
    // GetInt gives 0 for an absent key, so this holds without anything having been written for the
    // second piece.
    EXPECT_EQ(prefs.GetInt("Purchased_11_treadmill"), 0);  // asleep while unbought: nothing to save
    Seconds(0.3);
    EXPECT_TRUE(Get("Left")->Purchased);
    EXPECT_EQ(Get("Left")->CurrentLevel, 2);
    EXPECT_TRUE(Get("Left")->gameObject()->ActiveSelf());
    EXPECT_FALSE(Get("Right")->Purchased);
}

TEST_F(Equipments, ShowUpgradeShowsTheModelOfTheLevelOrTheLast) {
    const std::string models = R"({"id": 20, "name": "M0"}, {"id": 21, "name": "M1"}, {"id": 22, "name": "M2"})";
    LoadScene(Studio(
        Piece(10, "Three", "treadmill",
              R"(, "Purchased": true, "AllVisualUpgrade": ["@Studio/Gym/Three/M0", "@Studio/Gym/Three/M1", "@Studio/Gym/Three/M2"])",
              models) +
        "," + Piece(11, "One", "treadmill", R"(, "AllVisualUpgrade": ["@Studio/Gym/One/Only"])", R"({"id": 23, "name": "Only", "active": false})")));
    auto* three = Get("Three");
    // Level 7 is past the three models, so the last one, index 2, is shown and the other two are
    // hidden.
    three->CurrentLevel = 7;
    three->ShowUpgrade();
    auto active = [&](const char* path) { return host->scene.Find(path)->ActiveSelf(); };
    EXPECT_FALSE(active("Studio/Gym/Three/M0"));
    EXPECT_FALSE(active("Studio/Gym/Three/M1"));
    EXPECT_TRUE(active("Studio/Gym/Three/M2"));
    // The only model starts inactive, so an attempt to show it would be noticed.
    Get("One")->ShowUpgrade();
    EXPECT_FALSE(active("Studio/Gym/One/Only"));  // with one model nothing changes
}

// The work cycle with a person placed by hand (no navigation in this scene).
class WorkCycle : public Equipments {
protected:
    // Links in code what the scene text does for other people, and adds no NavMeshAgent: the
    // person stays where it is put, so its distance to the equipment is exact. The scene's object
    // owns the returned component.
    Human* Person(const glm::vec3& at) {
        auto* o = host->scene.CreateObject("Person");
        o->SetPosition(at);
        auto* anim = o->AddComponent<engine::Animator>();
        auto* h = o->AddComponent<Human>();
        h->_Animator = anim;
        h->IdleAnimationName = {"An_Char_Idle"};
        return h;
    }
};

// The checks bracket the payment. Work has begun by 1.1 seconds after UseIt; nothing is paid at
// PlaceTimerMax + 0.9, and the pay is there at PlaceTimerMax + 1.3.
TEST_F(WorkCycle, WorksForTheLevelsDurationAndPaysTheLevelsIncome) {
    LoadScene(Studio(Piece(10, "Treadmill", "treadmill", R"(, "Purchased": true, "AnimationName": "An_Run")")));
    auto* e = Get("Treadmill");
    Human* h = Person({0.3f, 0.f, 0.f});  // inside the 0.35 arrival radius
    Frames(1);
    // Level 1 selects the second element of each array, the index used in the expectations below.
    e->CurrentLevel = 1;
    h->CurrentState = HumanMovementState::Loaf;
    auto* wallet = game::GameController::Instance.get();
    const double money = wallet->CurrentCountMoney, audience = wallet->CurrentCountAudience;
    e->UseIt(h);
    // The caller records the place on the person as well as calling UseIt; the end of the round
    // must clear it again.
    h->SelectedEquipmentPlace = e;
    Seconds(1.1);
    EXPECT_TRUE(e->InProgress);
    EXPECT_EQ(h->CurrentState, HumanMovementState::Casting);
    EXPECT_EQ(h->_Animator->CurrentState(), "An_Run");
    EXPECT_FLOAT_EQ(e->PlaceTimerMax, (*Row("treadmill").WorkPlaceCooldown)[1]);
    Seconds(e->PlaceTimerMax - 0.2);
    EXPECT_EQ(wallet->CurrentCountMoney, money);
    Seconds(0.4);
    EXPECT_EQ(wallet->CurrentCountMoney, money + (*Row("treadmill").IncomeMoney)[1]);
    EXPECT_EQ(wallet->CurrentCountAudience, audience + (*Row("treadmill").IncomeAudience)[1]);
    // The end of a round has to release both sides: the person's state, place and target, and the
    // equipment's busy flag and speaker. Anything left set would keep one of them from the next
    // round.
    EXPECT_EQ(h->CurrentState, HumanMovementState::Loaf);
    EXPECT_EQ(h->SelectedEquipmentPlace, nullptr);
    EXPECT_EQ(h->TargetPos, nullptr);
    EXPECT_FALSE(e->IsBusy);
    EXPECT_EQ(e->CurrentSpeaker, nullptr);
    EXPECT_EQ(h->_Animator->CurrentState(), "An_Char_Idle");
}

TEST_F(WorkCycle, WorkStartsOnlyInsideTheArrivalRadius) {
    struct Case {
        bool pivot;
        float distance;
        bool starts;
    };
    // The cases lie 0.01 to either side of the limit: 0.35 from the piece itself, 0.2 from its
    // pivot when it has one.
    for (const Case& c : {Case{false, 0.34f, true}, Case{false, 0.36f, false}, Case{true, 0.19f, true},
                          Case{true, 0.21f, false}}) {
        MakeHost();
        // The std::string around the first literal is needed because the conditional yields a
        // plain character pointer, and two pointers cannot be added.
        LoadScene(Studio(Piece(10, "Treadmill", "treadmill", std::string(R"(, "Purchased": true)") +
                                                                 (c.pivot ? R"(, "PivotEnter": "@Studio/Gym/Treadmill/Pivot")" : ""),
                               R"({"id": 30, "name": "Pivot", "position": [2, 0, 0]})")));
        auto* e = Get("Treadmill");
        // The pivot is 2 units from the piece, far beyond either radius, so a start there shows
        // that the distance is measured from the pivot.
        const glm::vec3 spot = c.pivot ? glm::vec3(2, 0, 0) : glm::vec3(0);
        Human* h = Person(spot + glm::vec3(0, 0, c.distance));
        Frames(1);
        e->UseIt(h);
        // Longer than the 1.1 seconds within which the test above sees work begin, so no start by
        // now means a refusal and not a delay.
        Seconds(1.5);
        EXPECT_EQ(e->InProgress, c.starts) << "pivot " << c.pivot << " at " << c.distance;
    }
}

TEST_F(WorkCycle, DanceCarpetPlaysOneOfTheFourDances) {
    LoadScene(Studio(Piece(10, "Carpet", "treadmill", R"(, "Purchased": true, "DanceCarpet": true)")));
    auto* e = Get("Carpet");
    Human* h = Person({0, 0, 0});
    Frames(1);
    std::set<std::string> seen;
    // The choice varies from round to round, so the test gathers what it sees. If the four dances
    // were equally likely, 24 rounds would show two or fewer with a chance of about 6 in 2 to the
    // 24th, less than one in two million.
    for (int round = 0; round < 24; ++round) {
        e->UseIt(h);
        Seconds(1.1);
        seen.insert(h->_Animator->CurrentState());
        // With the 1.1 seconds above, each pass lasts PlaceTimerMax + 1.6, past the end of the
        // round, so the equipment is free before the next UseIt.
        Seconds(e->PlaceTimerMax + 0.5);
    }
    EXPECT_THAT(seen, ::testing::IsSubsetOf({"An_Char_BDance_2", "An_Char_BDance_3", "An_Char_BDance_4",
                                             "An_Char_BDance_5"}));
    EXPECT_GE(seen.size(), 3u);
}

} // namespace

// Concert readiness: the percentage from bought equipment and audience, and its refresh once a second;
// holding a concert, and its show in the full studio.
#include <map>
#include <set>
#include <memory>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/core/GameObject.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/rooms/Equipment.h"
#include "game/schedule/ConcertController.h"
#include "game/schedule/ScheduleDayController.h"
#include "support/GameFixture.h"

namespace {

using game::ConcertController;

class Concert : public test::GameFixture {
protected:
    // Runs no frames after loading, so the clock of the once-a-second refresh is still at its
    // beginning when a test starts.
    void SetUp() override {
        LoadScene(R"({"objects": [{"id": 1, "name": "Studio", "components": [{"type": "EquipmentController"},
            {"type": "ConcertController"}, {"type": "GameController"}]}]})");
        concert = ConcertController::Instance;
    }
    // `_all` pieces registered, `_bought` of them counted as bought.
    void Studio(int _all, float _bought, double _audience) {
        // The controller holds bare pointers while pieces owns the objects, so the controller's
        // list is emptied first; the other way round it would briefly point at destroyed
        // equipment.
        auto& registered = game::EquipmentController::Instance->AllEquipments;
        registered.clear();
        pieces.clear();
        for (int i = 0; i < _all; ++i) registered.push_back(pieces.emplace_back(std::make_unique<game::Equipment>()).get());
        // The bought count is set directly and does not come from the pieces, which makes
        // combinations such as two bought out of none possible.
        concert->CountWorkPlacePurchasing = _bought;
        game::GameController::Instance->CurrentCountAudience = _audience;
    }

    ConcertController* concert = nullptr;
    std::vector<std::unique_ptr<game::Equipment>> pieces;
};

TEST_F(Concert, HalfFromBoughtEquipmentHalfFromAudienceRoundedWithAFloorOfOnePercent) {
    struct Case {
        int all;
        float bought;
        double audience;
        const char* text;
    };
    // Readiness is 50 * bought / all + audience / 2000. For 4 of 20 and 30000 that is 10 + 15 =
    // 25; for 1 of 3 it is 16.67, shown as 17. Neither half is capped here: 200000 alone brings
    // 100, and 150 with everything bought.
    for (const Case& c : {Case{20, 4, 30000, "25%"}, Case{20, 0, 0, "1%"}, Case{3, 1, 0, "17%"},
                          Case{20, 20, 200000, "150%"}, Case{20, 0, 1000, "1%"},  // 0.5 is below 1
                          Case{20, 0, 5000, "3%"},                                // 2.5: halves away from zero
                          Case{20, 0, 1e12, "500000000%"},                        // every digit, no separators
                          Case{0, 0, 0, "1%"},                                    // nothing registered yet
                          Case{0, 2, 60000, "30%"}}) {                            // the equipment half is 0 then
        Studio(c.all, c.bought, c.audience);
        concert->Refresh();
        EXPECT_EQ(concert->ProgressForReadyLabelText, c.text) << c.bought << "/" << c.all << " " << c.audience;
        // The total is taken from the registered list on each refresh, so it follows the list as
        // it changes from case to case.
        EXPECT_EQ(concert->CountAllWorkPlace, static_cast<float>(c.all));
    }
}

TEST_F(Concert, TheLabelRefreshesEverySecondFromCreation) {
    // Refresh is not called in this test, so each text below can come only from the timer. The
    // checks at 0.9, 1.1 and 2.1 seconds lie just before the first refresh, just after it and just
    // after the second.
    Studio(4, 1, 0);
    Seconds(0.9);
    EXPECT_EQ(concert->ProgressForReadyLabelText, "");  // the designer's text until the first refresh
    Seconds(0.2);
    EXPECT_EQ(concert->ProgressForReadyLabelText, "13%");  // 12.5
    game::GameController::Instance->CurrentCountAudience = 50000;
    Seconds(1);
    EXPECT_EQ(concert->ProgressForReadyLabelText, "38%");  // 12.5 + 25
}

// The scene's label shows what the dump reads.
class ConcertLabel : public test::GameFixture {};

TEST_F(ConcertLabel, ShowsTheReadinessOnTheDesignersLabel) {
    LoadScene(R"({"objects": [{"id": 1, "name": "Studio", "components": [{"type": "EquipmentController"},
        {"type": "ConcertController", "ProgressForReadyLabel": "@Canvas/Concert"}, {"type": "GameController"}]},
      {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": 3, "name": "Concert", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "..."}]}]}]})");
    // No equipment is registered, so its half is 0 and the audience alone gives 50000 / 2000 = 25.
    // The text must reach both the scene's Text component and the controller's own field.
    game::GameController::Instance->CurrentCountAudience = 50000;
    Seconds(1.1);
    EXPECT_EQ(host->scene.Find("Canvas/Concert")->GetComponent<engine::Text>()->text, "25%");
    EXPECT_EQ(ConcertController::Instance->ProgressForReadyLabelText, "25%");
}

// The concert as the long goal: a studio of four pieces, all bought, and a small first target.
class ConcertHeld : public test::GameFixture {
protected:
    // The numbers are small enough to follow by hand: a growth of 3 makes the targets 1000, 3000
    // and 9000, and each point of fame adds 0.25 to the income multiplier.
    static std::string Scene() {
        return R"({"objects": [{"id": 1, "name": "Studio", "components": [{"type": "EquipmentController"},
            {"type": "ConcertController", "HoldButton": "@Studio/Hold", "ShowPanel": "@Studio/Show",
             "FirstAudienceTarget": 1000, "TargetGrowth": 3, "FameBonus": 0.25, "ShowSeconds": 20},
            {"type": "GameController"}],
          "children": [{"id": 2, "name": "Hold"}, {"id": 3, "name": "Show"}]}]})";
    }
    // The first frame lets the controller take up its saved state before the test sets the studio.
    // The closing Refresh is needed because the values are written straight into fields, and the
    // hold button would otherwise wait for the timer.
    void Start(double _audience) {
        LoadScene(Scene());
        Frames(1);
        concert = ConcertController::Instance;
        auto& registered = game::EquipmentController::Instance->AllEquipments;
        for (int i = 0; i < 4; ++i) registered.push_back(pieces.emplace_back(std::make_unique<game::Equipment>()).get());
        // With four of four bought, the equipment half is full, so the audience alone decides
        // whether a concert can be held.
        concert->CountWorkPlacePurchasing = 4;
        Wallet().CurrentCountAudience = _audience;
        concert->Refresh();
    }
    // Looks the instance up on each call, so it stays usable after a restart.
    game::GameController& Wallet() const { return *game::GameController::Instance; }
    bool Active(const char* _name) const { return host->scene.Find(std::string("Studio/") + _name)->ActiveSelf(); }

    ConcertController* concert = nullptr;
    std::vector<std::unique_ptr<game::Equipment>> pieces;
};

TEST_F(ConcertHeld, SpendsTheTargetRaisesTheSavedFameMultipliesIncomeAndAsksMoreNextTime) {
    // 50 + 50 * 999 / 1000 is 99.95, which would round to 100 on the label. CanHold must therefore
    // go by the exact values and not by the displayed percentage.
    Start(999);
    EXPECT_FALSE(concert->CanHold()) << "99.95 % is not ready";
    EXPECT_FALSE(Active("Hold"));
    // A call while not ready must change nothing: neither fame nor audience.
    concert->HoldConcert();
    EXPECT_EQ(concert->Fame, 0);
    EXPECT_EQ(Wallet().CurrentCountAudience, 999);

    Wallet().CurrentCountAudience = 1500;
    // The audience was written directly, so the button appears only with the next refresh, at most
    // a second away.
    Seconds(1.1);
    EXPECT_TRUE(Active("Hold")) << "the label has become a control";
    // Set to zero so that the amounts below can be compared as whole balances.
    Wallet().CurrentCountMoney = 0;
    concert->HoldConcert();
    EXPECT_EQ(Wallet().CurrentCountAudience, 500) << "the target's audience is spent, the rest kept";
    EXPECT_EQ(Wallet().CurrentCountMoney, 0) << "nothing else is taken";
    EXPECT_EQ(concert->Fame, 1);
    EXPECT_EQ(concert->ConcertsHeld, 1);
    EXPECT_EQ(concert->AudienceTarget(), 3000);
    EXPECT_TRUE(concert->Showing);
    EXPECT_TRUE(Active("Show"));
    EXPECT_FALSE(Active("Hold"));
    concert->HoldConcert();
    EXPECT_EQ(concert->ConcertsHeld, 1) << "one concert at a time";

    // Every income of the studio's work grows by a quarter; a booster's or a cheat's does not.
    Wallet().AddIncome(100, 10);
    // With a fame of 1 the multiplier is 1.25: 100 becomes 125, and 10 of audience becomes 12.5 on
    // top of the 500 that were left. AddMoney then adds its 100 unchanged.
    EXPECT_EQ(Wallet().CurrentCountMoney, 125);
    EXPECT_EQ(Wallet().CurrentCountAudience, 512.5);
    Wallet().AddMoney(100);
    EXPECT_EQ(Wallet().CurrentCountMoney, 225);

    // The show began when the concert was held and no time has passed since, so these checks fall
    // at 19.5 and 20.5 seconds of its twenty.
    Seconds(19.5);
    EXPECT_TRUE(concert->Showing);
    Seconds(1);
    EXPECT_FALSE(concert->Showing) << "the show lasts its twenty seconds";
    EXPECT_FALSE(Active("Show"));

    // The second concert, its show skipped.
    Wallet().CurrentCountAudience = 3000;
    // The audience equals the target exactly, which is enough. The call itself checks readiness,
    // so no refresh is needed in between.
    concert->HoldConcert();
    EXPECT_EQ(concert->Fame, 2);
    concert->SkipShow();
    // A skipped show ends in the course of the next frames, not inside SkipShow, as far as callers
    // may rely on it.
    Frames(2);
    EXPECT_FALSE(concert->Showing);
    EXPECT_EQ(concert->AudienceTarget(), 9000);

    host->Pause(true);
    EXPECT_EQ(prefs.GetInt("Fame"), 2);
    EXPECT_EQ(prefs.GetInt("ConcertsHeld"), 2);
    Restart(Scene());
    Frames(1);
    EXPECT_EQ(ConcertController::Instance->Fame, 2);
    // The target is not among the keys checked above; it follows from the two concerts held: 1000
    // * 3 * 3 = 9000.
    EXPECT_EQ(ConcertController::Instance->AudienceTarget(), 9000);
    // The multiplier has to be set again from the saved fame at start: 1 + 2 * 0.25.
    EXPECT_EQ(Wallet().IncomeMultiplier, 1.5);
}

TEST_F(ConcertHeld, StoredValuesOutsideTheirRangeAreReadAsTheNearestSane) {
    // Both values are stored before Start so that loading meets them: -3 is raised to 0, which
    // gives a multiplier of 1, and two thousand million concerts are cut to 10000.
    prefs.SetInt("Fame", -3);
    prefs.SetInt("ConcertsHeld", 2000000000);
    Start(0);
    EXPECT_EQ(concert->Fame, 0);
    EXPECT_EQ(Wallet().IncomeMultiplier, 1);
    EXPECT_EQ(concert->ConcertsHeld, 10000);
    // 3 to the power of 10000 is beyond the range of a double, so the check asks only for a
    // positive target and not for a particular one.
    EXPECT_GT(concert->AudienceTarget(), 0);
}

// The show in the shipped studio, everything bought and a team of eight at work.
class ConcertShow : public test::GameFixture {
protected:
    static std::string StudioJson() { return test::ShippedData("Scenes/Studio.json"); }
    // The count of passed castings must be in the prefs before the restart, because the restarted
    // studio builds its team from it. The 50 seconds come last, since the restart begins a new
    // day.
    void SetUp() override {
        SaveEverythingBought(StudioJson());
        prefs.SetInt("CountHumanPassedCasting", 8);
        Restart(StudioJson());
        // Long enough for the team to be spread over its equipment, some of it mid-round.
        Seconds(50);
    }
    // Returns a copy, so a test can keep walking the same list while frames run.
    std::vector<game::Human*> Team() const { return game::ScheduleDayController::Instance->AllAvailableHuman; }
    // What the player owns: every piece's purchase and level.
    std::map<const game::Equipment*, std::pair<bool, int>> Owned() const {
        // Keyed by the component's address, so two results can be compared only within one running
        // scene; both must be taken without a restart in between.
        std::map<const game::Equipment*, std::pair<bool, int>> owned;
        for (const auto* e : host->scene.FindComponents<game::Equipment>()) owned[e] = {e->Purchased, e->CurrentLevel};
        return owned;
    }
};

TEST_F(ConcertShow, TheTeamGathersAtThePodiumDancesAndGoesBackToWorkWithNothingTakenAway) {
    // Both passes run in the same studio, so the second concert follows the first with a higher
    // target. That is why the target, the team and the owned equipment are read afresh in each
    // pass.
    for (const bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "played out");
        auto* concert = ConcertController::Instance.get();
        auto& wallet = *game::GameController::Instance;
        const auto team = Team();
        ASSERT_GE(team.size(), 8u);
        // Without a place for each member, the check for a place each could not hold.
        ASSERT_GE(concert->AllShowPlace.size(), team.size());
        const auto owned = Owned();
        // Everything is bought, so an audience of exactly the target makes the concert ready.
        wallet.CurrentCountAudience = concert->AudienceTarget();
        concert->Refresh();
        concert->HoldConcert();
        ASSERT_TRUE(concert->Showing);

        // Every member walks to a place of its own (a round under way is finished first) and dances there,
        // through the day's task change that falls inside the show.
        double money = wallet.CurrentCountMoney;
        // Compared frame by frame, so a deduction is noticed even if income in a later frame makes
        // up for it.
        bool moneyTaken = false;
        // A full show is followed until half a second before its end, while the team is still
        // dancing. The skipped one is cut off after six seconds.
        const int frames = static_cast<int>((skipped ? 6.0 : concert->ShowSeconds - 0.5) / test::kStep);
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            moneyTaken |= wallet.CurrentCountMoney < money;
            money = wallet.CurrentCountMoney;
        }
        EXPECT_FALSE(moneyTaken) << "the show takes no money";
        if (!skipped) {
            std::set<const engine::GameObject*> places;
            for (const game::Human* member : team) {
                const engine::GameObject* nearest = nullptr;
                float distance = 1e9f;
                for (const auto* place : concert->AllShowPlace) {
                    const glm::vec3 a = member->gameObject()->Position(), b = place->Position();
                    // Only x and z are compared, so a difference in height between a person's
                    // position and its place does not count as distance.
                    if (const float d = glm::length(glm::vec2(a.x - b.x, a.z - b.z)); d < distance) {
                        distance = d;
                        nearest = place;
                    }
                }
                EXPECT_LT(distance, 0.5f) << member->gameObject()->Path();
                places.insert(nearest);
                EXPECT_EQ(member->CurrentState, game::HumanMovementState::Show);
                EXPECT_EQ(member->SelectedEquipmentPlace, nullptr) << "the day sent it away from the show";
            }
            // Each member entered its nearest place in the set, so two sharing one place would
            // make the set smaller than the team.
            EXPECT_EQ(places.size(), team.size()) << "a place each";
        } else {
            concert->SkipShow();
        }
        // Passes the half second left of the full show and gives the day time to hand out
        // equipment again, in both passes.
        Seconds(1);
        EXPECT_FALSE(concert->Showing);

        // After it, back to the day's equipment, and the studio earns again.
        for (const game::Human* member : team) {
            EXPECT_FALSE(member->AtShow);
            EXPECT_NE(member->CurrentState, game::HumanMovementState::Show);
        }
        std::size_t assigned = 0;
        // Adds 1 for each member with a place. Half the team is enough below, because someone may
        // be between two rounds at this moment.
        for (const game::Human* member : team) assigned += member->SelectedEquipmentPlace != nullptr;
        EXPECT_GE(assigned, team.size() / 2) << "most of the team has equipment again";
        const double before = wallet.CurrentCountMoney;
        // Long enough for at least one round to end and pay; the strict comparison fails if nobody
        // went back to work.
        Seconds(20);
        EXPECT_GT(wallet.CurrentCountMoney, before);
        // Compares every piece's purchase and level with the state before the concert, so a piece
        // lost or reset by the show is noticed.
        EXPECT_EQ(Owned(), owned) << "nothing the player owns is taken away";
    }
}

} // namespace

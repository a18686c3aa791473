// The spawner: the limit set by the bought rooms, the pace of arrivals, and the team kept across runs.
#include <algorithm>

#include <set>

#include <gmock/gmock.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "game/people/Human.h"
#include "game/people/HumanController.h"
#include "game/people/HumanSpawner.h"
#include "game/people/WaitingLine.h"
#include "game/schedule/ScheduleDayController.h"
#include "support/GameFixture.h"

namespace {

using game::Human;
using game::HumanController;
using game::HumanMovementState;
using game::HumanSpawner;

// Runs the spawner in a small JSON studio and checks who appears, where and how many. Bought
// chooses the purchased rooms, Scene turns that choice into JSON, and Load builds the scene and
// picks up the instances the tests read. The tests then advance time with Frames and Seconds and
// count people at chosen moments. The saved team size sits in the fixture's prefs, which outlive a
// host, so a restart means quitting, making a new host and loading again. Pointers taken before a
// restart must not be used after it.
struct Bought {
    bool gym = true, dance = false, interview = false;
};

// JSON needs the words true and false; std::to_string on a bool would give 1 or 0.
std::string Flag(bool _b) { return _b ? "true" : "false"; }

// Two street points, two points inside, a line of four places; no floor, so people stand where they appear.
std::string Scene(const Bought& _b) {
    // The raw string is closed and reopened around the three Purchased values; the rest is fixed.
    // The Person template has no navigation agent, so a position read later is still the one given
    // at spawning.
    return R"({"objects": [
      {"id": 1, "name": "Studio", "components": [
        {"type": "RoomController", "Gym": "@Rooms/Gym", "Danceroom": "@Rooms/DanceRoom", "Interview": "@Rooms/Interview"},
        {"type": "HumanController"},
        {"type": "WaitingLine", "AllWaitingLinePlaces": ["@Line/P0", "@Line/P1", "@Line/P2", "@Line/P3"]},
        {"type": "HumanSpawner", "HumanTemplate": "Person", "SpawnPonts": ["@Street/A", "@Street/B"],
         "SpawnPontsInside": ["@Inside/A", "@Inside/B"]}]},
      {"id": 2, "name": "Rooms", "children": [
        {"id": 3, "name": "Gym", "components": [{"type": "Room", "TypeThisRoom": "gym", "Purchased": )" +
           Flag(_b.gym) + R"(}]},
        {"id": 4, "name": "DanceRoom", "components": [{"type": "Room", "TypeThisRoom": "danceRoom", "Purchased": )" +
           Flag(_b.dance) + R"(}]},
        {"id": 5, "name": "Interview", "components": [{"type": "Room", "TypeThisRoom": "interview", "Purchased": )" +
           Flag(_b.interview) + R"(}]}]},
      {"id": 10, "name": "Street", "children": [{"id": 11, "name": "A", "position": [-20, 0, 0]},
                                                {"id": 12, "name": "B", "position": [-20, 0, 6]}]},
      {"id": 13, "name": "Inside", "children": [{"id": 14, "name": "A", "position": [5, 0, 5]},
                                                {"id": 15, "name": "B", "position": [5, 0, -5]}]},
      {"id": 20, "name": "Line", "children": [
        {"id": 21, "name": "P0", "position": [0, 0, 0], "components": [{"type": "WaitingLinePlace"}]},
        {"id": 22, "name": "P1", "position": [0, 0, 1], "components": [{"type": "WaitingLinePlace"}]},
        {"id": 23, "name": "P2", "position": [0, 0, 2], "components": [{"type": "WaitingLinePlace"}]},
        {"id": 24, "name": "P3", "position": [0, 0, 3], "components": [{"type": "WaitingLinePlace"}]}]}],
     "templates": [{"name": "Person", "tag": "Human", "components": [
        {"type": "Animator"}, {"type": "TriggerVolume", "shape": "sphere", "radius": 0.3},
        {"type": "Human", "_Animator": "@Person", "IdleAnimationName": ["An_Char_Idle"],
         "CurrentState": "WalkingOnStreet"}]}]})";
}

class Spawning : public test::GameFixture {
protected:
    // Needed again after every MakeHost, because the instances belong to the scene just loaded.
    // The stored room choice lets RestartRun build the same studio.
    void Load(const Bought& _b = {}) {
        bought = _b;
        // The day schedule only lends its member list here.
        schedule = Object("Schedule")->AddComponent<game::ScheduleDayController>();
        LoadScene(Scene(_b));
        spawner = HumanSpawner::Instance;
        people = HumanController::Instance;
    }
    // A new run on the same save, after the old one quit (and saved).
    void RestartRun() {
        // Quit must come before the reset: it writes the team size to prefs, where the next host
        // finds it.
        host->Quit();
        host.reset();
        MakeHost();
        Load(bought);
    }
    std::vector<Human*> Everyone() const { return host->scene.FindComponents<Human>(); }
    static bool At(const Human* _h, std::initializer_list<glm::vec3> _points) {
        const glm::vec3 p = _h->gameObject()->Position();
        // Exact float equality is enough here, since people stay on the coordinates copied from
        // their spawn point.
        return std::any_of(_points.begin(), _points.end(), [&](const glm::vec3& q) { return p == q; });
    }

    Bought bought;
    game::ScheduleDayController* schedule = nullptr;
    HumanSpawner* spawner = nullptr;
    HumanController* people = nullptr;
};

TEST_F(Spawning, CandidatesComeUpToTheLimitOfTheBoughtRooms) {
    struct Case {
        Bought rooms;
        int limit;
    };
    // Without the gym the limit is 0, even with both other rooms. The gym gives 4 and the dance
    // room raises that to 8. The interview room counts only on top of both: gym plus interview
    // stays at 4, while all three give 12.
    const std::vector<Case> cases{
        {{false, true, true}, 0}, {{false, false, false}, 0}, {{true, false, true}, 4},
        {{true, true, false}, 8}, {{true, true, true}, 12},
    };
    for (const Case& c : cases) {
        MakeHost();
        Load(c.rooms);
        // 11.4 s holds 16 passes of 0.7 s and the twelfth ends at 8.4 s, so the limit stops the
        // arrivals, not the clock.
        Seconds(0.7 * 12 + 3);  // time for more than twelve
        EXPECT_EQ(people->CountAllNewbies, c.limit) << "limit " << c.limit;
        EXPECT_EQ(static_cast<int>(Everyone().size()), c.limit) << "limit " << c.limit;
        for (const Human* h : Everyone()) {
            EXPECT_TRUE(At(h, {{-20, 0, 0}, {-20, 0, 6}})) << "limit " << c.limit;
            EXPECT_FALSE(h->PassedCasting);
        }
        // The candidates, the members and the limit, in one line each time they change, not every pass.
        const std::string last = "HumanSpawner: " + std::to_string(c.limit) + " candidates and 0 members; the studio has room for " +
                                 std::to_string(c.limit);
        ASSERT_FALSE(log->lines.empty());
        EXPECT_EQ(log->lines.back(), last);
        // One line for the empty start and one per arrival: a limit of 4 allows 5 lines, a limit
        // of 0 just one.
        EXPECT_LE(std::count_if(log->lines.begin(), log->lines.end(),
                                [](const std::string& l) { return l.rfind("HumanSpawner: ", 0) == 0; }),
                  c.limit + 1);
    }
}

TEST_F(Spawning, OneCandidateEverySevenTenthsOfASecondAndEachJoinsTheLine) {
    Load();
    // Samples fall 0.05 s before a pass: at 0.65 s nobody has come, at 1.35 s the pass at 0.7 s
    // has brought one, and at 3.45 s the fourth is there. The later samples stay at 4, the limit
    // of the gym alone.
    const int expected[] = {0, 1, 2, 3, 4, 4, 4};
    for (int pass = 0; pass < 7; ++pass) {
        Seconds(pass == 0 ? 0.65 : 0.7);
        EXPECT_EQ(static_cast<int>(Everyone().size()), expected[pass]) << "at " << host->time.time;
    }
    Frames(1);
    EXPECT_EQ(game::WaitingLine::Instance->GuestList.size(), 4u);
    for (const Human* h : Everyone()) EXPECT_EQ(h->CurrentState, HumanMovementState::WaitingInLine);
}

TEST_F(Spawning, TheTeamSurvivesARestartAndComesBackInsideAsLoafingMembers) {
    Load();
    spawner->CountHumanPassedCasting = 3;  // three passed casting in this run
    RestartRun();
    // Read before the new host has run a frame, so the 3 can only come from the save made on
    // quitting.
    EXPECT_EQ(prefs.GetInt("CountHumanPassedCasting"), 3);
    Frames(1);  // the spawner's first frame, before any person's
    EXPECT_EQ(spawner->CountHumanPassedCasting, 3);
    const auto members = Everyone();
    ASSERT_EQ(members.size(), 3u);
    // The order is compared too: both lists must hold the members in the order the scene returns
    // them.
    EXPECT_THAT(people->AllNewbies, ::testing::ElementsAreArray(members));
    EXPECT_THAT(schedule->AllAvailableHuman, ::testing::ElementsAreArray(members));
    Frames(1);  // the members' first frames
    // Spread out: each of the two points takes a member before either takes a second, who stands beside it.
    std::set<float> pointsTaken;
    int beside = 0;
    for (const Human* h : members) {
        EXPECT_TRUE(h->PassedCasting);
        EXPECT_EQ(h->CurrentState, HumanMovementState::Loaf);
        const glm::vec3 p = h->gameObject()->Position();
        // Both points have x = 5, so z alone tells them apart. The set ignores repeats: two
        // members on the same point would leave its size at 1 and fail the check below.
        if (At(h, {{5, 0, 5}, {5, 0, -5}}))
            pointsTaken.insert(p.z);
        else if (std::abs(glm::distance(p, {5, 0, 5}) - 0.8f) < 1e-3f ||
                 std::abs(glm::distance(p, {5, 0, -5}) - 0.8f) < 1e-3f)
            ++beside;
    }
    EXPECT_EQ(pointsTaken.size(), 2u);
    EXPECT_EQ(beside, 1);
    EXPECT_TRUE(game::WaitingLine::Instance->GuestList.empty());
    // AllNewbies holds the members as well, but this counter covers candidates only, so it is
    // still 0 with three people in the list.
    EXPECT_EQ(people->CountAllNewbies, 0);

    // Members count against the limit of 4: one candidate comes, and only one.
    Seconds(5);
    // Five seconds hold seven passes, yet 4 - 3 leaves room for one.
    EXPECT_EQ(people->CountAllNewbies, 1);
    EXPECT_EQ(Everyone().size(), 4u);
    ASSERT_EQ(game::WaitingLine::Instance->GuestList.size(), 1u);
    EXPECT_FALSE(game::WaitingLine::Instance->GuestList.front()->PassedCasting);
}

TEST_F(Spawning, SavingWritesTheMembersOfTheRegistryWhenTheCountIsZero) {
    struct Case {
        int count;
        int saved;
    };
    // A count of 0 falls back to the two people in the registry; a count of 5 is saved as it is,
    // although the registry still holds two.
    for (const Case& c : {Case{0, 2}, Case{5, 5}}) {
        MakeHost();
        // Leaves the gym unbought, so the limit is 0 and no candidate can add to the two people
        // registered by hand.
        Load({false});
        for (int i = 0; i < 2; ++i) people->AddNewbies(Object("Member")->AddComponent<Human>());
        spawner->CountHumanPassedCasting = c.count;
        // Pausing saves as well, without ending the run. The default of -1 below tells a missing
        // entry from a saved 0.
        host->Pause(true);
        EXPECT_EQ(prefs.GetInt("CountHumanPassedCasting", -1), c.saved) << c.count;
    }
}

TEST_F(Spawning, ABrokenTemplateNameCreatesNobodyAndSaysSo) {
    schedule = Object("Schedule")->AddComponent<game::ScheduleDayController>();
    std::string scene = Scene({});
    // 25 is the length of the text being replaced, quotes included. The template itself keeps the
    // name Person, so the lookup has nothing to find.
    scene.replace(scene.find("\"HumanTemplate\": \"Person\""), 25, "\"HumanTemplate\": \"Persn\"");
    // Must be set before loading, so that the spawner has a team to restore and fails on members
    // as well as on candidates.
    prefs.SetInt("CountHumanPassedCasting", 2);
    LoadScene(scene);
    Seconds(3);
    EXPECT_TRUE(Everyone().empty());
    EXPECT_EQ(HumanController::Instance->CountAllNewbies, 0);
    EXPECT_TRUE(log->Contains("Studio: HumanSpawner.HumanTemplate \"Persn\" is no template of the scene"));
    host->Quit();
    // Nobody was created, so a save that went by the people present would overwrite the 2 with 0
    // and lose the team.
    EXPECT_EQ(prefs.GetInt("CountHumanPassedCasting"), 2);  // the saved team is kept
}

} // namespace

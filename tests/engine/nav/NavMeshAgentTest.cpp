// Agents walked by the crowd: destinations, remaining distance, switching off and on, meeting each other.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "engine/nav/NavFixture.h"

namespace {

using glm::vec3;

class NavAgent : public test::NavFixture {
protected:
    NavAgent() { Floor({0.f, 0.f, 0.f}, {20.f, 0.f, 20.f}); }
};

TEST_F(NavAgent, DestinationOffTheMeshEndsAtTheNearestPointOnIt) {
    auto* agent = Agent({0.f, 0.f, 0.f});
    Begin();
    agent->SetDestination({30.f, 2.f, 1.f});
    EXPECT_TRUE(agent->HasDestination());
    EXPECT_NEAR(agent->Destination().x, 9.7f, 0.11f);  // the floor's edge less a walker's radius
    EXPECT_FLOAT_EQ(agent->Destination().y, 0.f);
    EXPECT_NEAR(agent->Destination().z, 1.f, 0.11f);
    ASSERT_TRUE(WalkUntilArrived({agent}, 10.f));
    EXPECT_LT(FlatDistance(Pos(agent), agent->Destination()), 0.1f);
    EXPECT_FLOAT_EQ(Pos(agent).y, 0.f);
}

TEST_F(NavAgent, RemainingDistanceFollowsThePathAndReachesZeroOnArrival) {
    Obstacle({0.f, 1.f, 0.f}, {0.4f, 2.f, 8.f});
    auto* agent = Agent({-5.f, 0.f, 0.f});
    Begin();
    EXPECT_EQ(agent->RemainingDistance(), 0.f);  // nowhere to go yet

    agent->SetDestination({5.f, 0.f, 0.f});
    EXPECT_GT(agent->RemainingDistance(), 9.f);  // before the path is found it is no arrival either
    Frames(2);
    float pathLength = 0.f;
    const auto path = host->navigation.FindPath(Pos(agent), {5.f, 0.f, 0.f});
    for (std::size_t i = 1; i < path.size(); ++i) pathLength += glm::distance(path[i - 1], path[i]);
    EXPECT_GT(pathLength, 12.f);  // round the wall, not through it
    EXPECT_NEAR(agent->RemainingDistance(), pathLength, 0.3f);

    float previous = agent->RemainingDistance();
    ASSERT_TRUE(WalkUntilArrived({agent}, 20.f, [&] {
        const float now = agent->RemainingDistance();
        EXPECT_LE(now, previous + 0.02f);
        previous = now;
    }));
    EXPECT_LT(FlatDistance(Pos(agent), {5.f, 0.f, 0.f}), 0.1f);
    Frames(30);
    EXPECT_EQ(agent->RemainingDistance(), 0.f);
    EXPECT_LT(FlatDistance(Pos(agent), {5.f, 0.f, 0.f}), 0.1f);  // and it stays there
}

TEST_F(NavAgent, DestinationRepeatedEveryFrameArrivesAndStaysArrived) {
    Obstacle({0.f, 1.f, 0.f}, {0.4f, 2.f, 8.f});
    auto* agent = Agent({-5.f, 0.f, 0.f});
    Begin();
    const vec3 goal{5.f, 0.f, 0.f};
    // As people do when following their target: the same destination in every frame step.
    auto follow = [&](int frames) {
        int arrivedFor = 0;
        for (int i = 0; i < frames; ++i) {
            agent->SetDestination(goal);
            host->Frame(test::kStep);
            arrivedFor = agent->RemainingDistance() == 0.f ? arrivedFor + 1 : 0;
        }
        return arrivedFor;
    };
    EXPECT_GT(follow(20 * 60), 60);
    EXPECT_LT(FlatDistance(Pos(agent), goal), 0.1f);
    agent->gameObject()->SetPosition({3.f, 0.f, 0.f});  // shoved aside
    EXPECT_GT(follow(5 * 60), 60);
    EXPECT_LT(FlatDistance(Pos(agent), goal), 0.1f);
}

TEST_F(NavAgent, SwitchedOffItStaysWhereTheGamePutsItAndSwitchedOnItIsPlacedOnTheMesh) {
    Obstacle({4.f, 0.5f, 4.f}, {2.f, 1.f, 2.f});
    auto* agent = Agent({-5.f, 0.f, 0.f});
    Begin();
    agent->SetDestination({5.f, 0.f, -5.f});
    Frames(30);

    agent->SetOn(false);
    EXPECT_FALSE(agent->IsOn());
    EXPECT_EQ(agent->RemainingDistance(), 0.f);
    EXPECT_EQ(host->navigation.AgentCount(), 0);
    agent->gameObject()->SetPosition({3.f, 0.8f, 2.f});  // sat on a chair
    agent->SetDestination({0.f, 0.f, 0.f});               // ignored while off
    EXPECT_FALSE(agent->HasDestination());
    Frames(60);
    EXPECT_EQ(Pos(agent), vec3(3.f, 0.8f, 2.f));

    agent->SetOn(true);
    EXPECT_EQ(Pos(agent), vec3(3.f, 0.f, 2.f));  // straight down onto the floor
    Frames(30);
    EXPECT_EQ(Pos(agent), vec3(3.f, 0.f, 2.f));  // no destination: it stands

    agent->SetOn(false);
    agent->gameObject()->SetPosition({4.2f, 0.f, 4.f});  // inside the obstacle
    agent->SetOn(true);
    EXPECT_NEAR(Pos(agent).x, 5.3f, 0.11f);  // out past its nearest side
    EXPECT_NEAR(Pos(agent).z, 4.f, 0.11f);

    agent->SetDestination({-5.f, 0.f, 0.f});
    EXPECT_TRUE(WalkUntilArrived({agent}, 10.f));
    EXPECT_LT(FlatDistance(Pos(agent), {-5.f, 0.f, 0.f}), 0.1f);
}

TEST_F(NavAgent, MovedByTheGameWhileOnItWalksOnFromTheNewPlace) {
    auto* agent = Agent({-5.f, 0.f, 0.f});
    Begin();
    agent->SetDestination({5.f, 0.f, 0.f});
    Frames(30);
    agent->gameObject()->SetPosition({0.f, 0.f, 6.f});
    Frames(1);
    EXPECT_LT(FlatDistance(Pos(agent), {0.f, 0.f, 6.f}), 0.1f);
    EXPECT_TRUE(WalkUntilArrived({agent}, 10.f));
    EXPECT_LT(FlatDistance(Pos(agent), {5.f, 0.f, 0.f}), 0.1f);
}

TEST_F(NavAgent, TwoAgentsWalkingAtEachOtherPassWithoutOverlapping) {
    Begin();
    // Made at run time, as the spawner does.
    auto* a = Agent({-5.f, 0.f, 0.f}, "A");
    auto* b = Agent({5.f, 0.f, 0.1f}, "B");
    Frames(1);
    a->SetDestination({5.f, 0.f, 0.f});
    b->SetDestination({-5.f, 0.f, 0.f});
    float closest = 100.f;
    EXPECT_TRUE(WalkUntilArrived({a, b}, 15.f, [&] { closest = std::min(closest, FlatDistance(Pos(a), Pos(b))); }));
    EXPECT_GT(closest, 0.45f);  // radii sum to 0.6
    EXPECT_LT(FlatDistance(Pos(a), {5.f, 0.f, 0.f}), 0.1f);
    EXPECT_LT(FlatDistance(Pos(b), {-5.f, 0.f, 0.f}), 0.1f);
}

// Walkers steer only when their ways would meet: crossing at a corner of a room, and catching up with
// someone slower on the same line.
TEST_F(NavAgent, PeopleCrossingOrOvertakingPassWithoutOverlapping) {
    struct Walk { vec3 from, to; float speed; };
    const std::pair<Walk, Walk> cases[] = {
        {{{-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, 2.5f}, {{0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, 2.5f}},
        {{{-6.f, 0.f, 0.f}, {6.f, 0.f, 0.f}, 2.5f}, {{-4.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, 0.8f}},
    };
    Begin();
    for (const auto& [first, second] : cases) {
        auto* a = Agent(first.from, "A");
        auto* b = Agent(second.from, "B");
        a->speed = first.speed;
        b->speed = second.speed;
        Frames(1);
        a->SetDestination(first.to);
        b->SetDestination(second.to);
        float closest = 100.f;
        EXPECT_TRUE(WalkUntilArrived({a, b}, 20.f, [&] { closest = std::min(closest, FlatDistance(Pos(a), Pos(b))); }));
        EXPECT_GT(closest, 0.7f) << first.from.x;  // steered round, not bumped into (radii sum to 0.6)
        EXPECT_LT(FlatDistance(Pos(a), first.to), 0.1f);
        EXPECT_LT(FlatDistance(Pos(b), second.to), 0.1f);
        a->gameObject()->SetActive(false);  // out of the next case's way
        b->gameObject()->SetActive(false);
        Frames(1);
    }
}

TEST_F(NavAgent, RebuildingMidWalkKeepsTheAgentAndRoutesItRoundNewObstacles) {
    auto* agent = Agent({-5.f, 0.f, 0.f});
    Begin();
    agent->SetDestination({5.f, 0.f, 0.f});
    Frames(20);
    Obstacle({0.f, 1.f, 0.f}, {0.4f, 2.f, 8.f});
    ASSERT_TRUE(host->navigation.Build(host->scene));
    EXPECT_TRUE(host->navigation.Build(host->scene));
    EXPECT_EQ(host->navigation.AgentCount(), 1);
    EXPECT_TRUE(WalkUntilArrived({agent}, 20.f, [&] {
        ASSERT_GT(std::hypot(std::max(std::abs(Pos(agent).x) - 0.2f, 0.f), std::max(std::abs(Pos(agent).z) - 4.f, 0.f)),
                  0.15f);
    }));
    EXPECT_LT(FlatDistance(Pos(agent), {5.f, 0.f, 0.f}), 0.1f);
}

// The crowd starts with few slots and moves everyone into a larger one as people join.
TEST_F(NavAgent, PeopleJoiningInHundredsNeitherStopNorShiftThoseAlreadyWalking) {
    constexpr int kEveryone = 1 + 35 * 35;
    Floor({100.f, 0.f, 0.f}, {40.f, 0.f, 40.f});  // a hall of its own for the newcomers
    auto* walker = Agent({-8.f, 0.f, 0.f}, "Walker");
    Begin();
    walker->SetDestination({8.f, 0.f, 0.f});
    Frames(30);
    const vec3 before = Pos(walker);
    const float left = walker->RemainingDistance();
    ASSERT_GT(left, 10.f);
    for (int i = 0; i < 35; ++i)
        for (int j = 0; j < 35; ++j) Agent({100.f + 1.1f * (i - 17), 0.f, 1.1f * (j - 17)}, "Guest");
    Frames(1);  // their first frame: they join
    EXPECT_EQ(host->navigation.AgentCount(), kEveryone);
    EXPECT_FALSE(log->Contains("the crowd is full"));
    EXPECT_LT(FlatDistance(Pos(walker), before), 2.6f * test::kStep);  // one frame's walk, no jump
    EXPECT_NEAR(walker->RemainingDistance(), left - FlatDistance(Pos(walker), before), 0.05f);
    EXPECT_TRUE(WalkUntilArrived({walker}, 10.f));
    EXPECT_LT(FlatDistance(Pos(walker), {8.f, 0.f, 0.f}), 0.1f);
}

// Past the crowd's limit newcomers wait, and each takes the place of someone who leaves as soon as it frees.
TEST_F(NavAgent, WhoeverFindsTheCrowdFullJoinsAsPlacesFree) {
    constexpr int kLimit = 64, kOver = 6;
    host->navigation.SetCrowdLimit(kLimit);
    std::vector<engine::NavMeshAgent*> people;
    for (int i = 0; i < kLimit + kOver; ++i) people.push_back(Agent({1.1f * (i % 10 - 5), 0.f, 1.1f * (i / 10 - 3)}));
    Begin();
    ASSERT_EQ(host->navigation.AgentCount(), kLimit);
    EXPECT_TRUE(log->Contains("the crowd is full"));
    Frames(60);
    EXPECT_EQ(host->navigation.AgentCount(), kLimit) << "nobody left, so nobody came";
    for (int i = 0; i < kOver; ++i) people[static_cast<std::size_t>(i)]->SetOn(false);  // off to work in place
    Frames(1);
    EXPECT_EQ(host->navigation.AgentCount(), kLimit);
    for (auto* p : people) EXPECT_TRUE(p->InCrowd() || !p->IsOn());
}

TEST_F(NavAgent, InactiveObjectLeavesTheCrowdAndComesBackWhereItIs) {
    auto* agent = Agent({-5.f, 0.f, 0.f});
    auto* other = Agent({0.f, 0.f, 0.f}, "Other");
    Begin();
    EXPECT_EQ(host->navigation.AgentCount(), 2);
    other->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(host->navigation.AgentCount(), 1);
    // It no longer stands in the way.
    agent->SetDestination({5.f, 0.f, 0.f});
    float closest = 100.f;
    EXPECT_TRUE(WalkUntilArrived({agent}, 10.f, [&] { closest = std::min(closest, FlatDistance(Pos(agent), {})); }));
    EXPECT_LT(closest, 0.2f);
    other->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(host->navigation.AgentCount(), 2);
    EXPECT_LT(FlatDistance(Pos(other), {}), 0.1f);
}

// The crowd walks at its own pace: a walk takes the same time at any frame rate, and is drawn without the
// jumps of the crowd's steps.
TEST_F(NavAgent, WalkTakesTheSameTimeAtAnyFrameRateAndIsDrawnSmoothly) {
    auto* agent = Agent({-8.f, 0.f, 0.f});
    Begin();
    struct Run { float frame, seconds = 0.f, shortest = 1e9f, longest = 0.f; };
    std::vector<Run> runs{{1.f / 60.f}, {1.f / 144.f}, {1.f / 24.f}};
    for (auto& run : runs) {
        agent->gameObject()->SetPosition({-8.f, 0.f, 0.f});
        Frames(1);
        agent->SetDestination({8.f, 0.f, 0.f});
        vec3 last = Pos(agent);
        while (agent->RemainingDistance() > 0.f && run.seconds < 20.f) {
            host->Frame(run.frame);
            run.seconds += run.frame;
            const float moved = FlatDistance(Pos(agent), last) / run.frame;
            last = Pos(agent);
            if (std::abs(Pos(agent).x) < 5.f) {  // cruising, between speeding up and slowing down
                run.shortest = std::min(run.shortest, moved);
                run.longest = std::max(run.longest, moved);
            }
        }
        EXPECT_LT(FlatDistance(Pos(agent), {8.f, 0.f, 0.f}), 0.1f) << run.frame;
        EXPECT_NEAR(run.shortest, 2.5f, 0.1f) << run.frame;  // drawn at walking speed every frame
        EXPECT_NEAR(run.longest, 2.5f, 0.1f) << run.frame;
    }
    EXPECT_NEAR(runs[1].seconds, runs[0].seconds, 0.1f);
    EXPECT_NEAR(runs[2].seconds, runs[0].seconds, 0.1f);
}

// The designer's values are read again while walking: a new pace holds from the next crowd step on.
TEST_F(NavAgent, PaceChangedMidWalkTakesEffectAtOnce) {
    for (const float pace : {1.f, 4.f}) {
        SCOPED_TRACE(pace);
        MakeHost();
        Floor({0.f, 0.f, 0.f}, {20.f, 0.f, 20.f});
        auto* agent = Agent({-9.f, 0.f, 0.f});
        Begin();
        agent->SetDestination({9.f, 0.f, 0.f});
        Frames(60);
        agent->speed = pace;
        Frames(30);  // time to speed up or slow down
        const vec3 from = Pos(agent);
        Frames(30);
        EXPECT_NEAR(FlatDistance(Pos(agent), from) / (30 * test::kStep), pace, 0.1f);
    }
}

// People at their places stay there; whoever walks by steers round them.
TEST_F(NavAgent, SomeoneStandingKeepsTheirPlaceWhileOthersWalkPast) {
    auto* stander = Agent({0.f, 0.f, 0.f}, "Stander");
    auto* walker = Agent({-5.f, 0.f, 0.1f}, "Walker");
    Begin();
    stander->SetDestination({0.f, 0.f, 0.f});
    ASSERT_TRUE(WalkUntilArrived({stander}, 1.f));
    const vec3 place = Pos(stander);
    walker->SetDestination({5.f, 0.f, 0.1f});
    float closest = 100.f, shifted = 0.f;
    EXPECT_TRUE(WalkUntilArrived({walker}, 15.f, [&] {
        closest = std::min(closest, FlatDistance(Pos(walker), Pos(stander)));
        shifted = std::max(shifted, FlatDistance(Pos(stander), place));
    }));
    EXPECT_GT(closest, 0.45f);
    EXPECT_LT(shifted, 0.02f);  // not a step aside
}

// Knots that held members up for good in the studio: people crowding a doorway from both sides with two
// standing in it, and two-way traffic down a lane between a long table and a wall with someone loafing in it.
// Whoever is held up long enough pushes on through, so every walker gets where it is going.
TEST_F(NavAgent, WalkersGetThroughKnotsInDoorwaysAndNarrowLanes) {
    struct Walk { vec3 from, to; };
    struct Knot {
        const char* name;
        std::vector<std::pair<vec3, vec3>> obstacles;  // centre, size
        std::vector<vec3> standers;
        std::vector<Walk> walkers;
    };
    const Knot knots[] = {
        {"doorway 1.6 m wide",
         {{{0.f, 1.f, -5.4f}, {0.2f, 2.f, 9.2f}}, {{0.f, 1.f, 5.4f}, {0.2f, 2.f, 9.2f}}},
         {{0.f, 0.f, -0.3f}, {0.f, 0.f, 0.3f}},
         {{{-3.f, 0.f, 0.f}, {3.f, 0.f, 0.5f}}, {{-3.5f, 0.f, 0.8f}, {3.f, 0.f, -0.8f}},
          {{3.f, 0.f, 0.2f}, {-3.f, 0.f, 0.f}}, {{3.5f, 0.f, -0.6f}, {-3.f, 0.f, 1.f}}}},
        {"lane 1.2 m wide",
         {{{-0.9f, 0.5f, 0.f}, {1.f, 1.f, 6.f}}, {{0.9f, 1.f, 0.f}, {0.2f, 2.f, 8.f}}},
         {{0.2f, 0.f, 0.2f}},
         {{{0.f, 0.f, -5.f}, {0.2f, 0.f, 5.f}}, {{0.3f, 0.f, -5.6f}, {-0.6f, 0.f, 5.8f}},
          {{0.f, 0.f, 5.f}, {0.2f, 0.f, -5.f}}}},
    };
    for (const Knot& knot : knots) {
        SCOPED_TRACE(knot.name);
        MakeHost();
        Floor({0.f, 0.f, 0.f}, {20.f, 0.f, 20.f});
        for (const auto& [at, size] : knot.obstacles) Obstacle(at, size);
        std::vector<engine::NavMeshAgent*> walkers;
        for (const vec3& at : knot.standers) Agent(at, "Stander")->SetDestination(at);
        for (const Walk& w : knot.walkers) walkers.push_back(Agent(w.from, "Walker"));
        Begin();
        Frames(30);
        for (std::size_t i = 0; i < walkers.size(); ++i) walkers[i]->SetDestination(knot.walkers[i].to);
        bool all = false;
        for (int frame = 0; frame < static_cast<int>(20.f / test::kStep) && !all; ++frame) {
            host->Frame(test::kStep);
            all = std::all_of(walkers.begin(), walkers.end(), [](auto* w) { return w->RemainingDistance() == 0.f; });
        }
        EXPECT_TRUE(all);
        for (std::size_t i = 0; i < walkers.size(); ++i)
            EXPECT_LT(FlatDistance(Pos(walkers[i]), knot.walkers[i].to), 0.3f) << "walker " << i;  // or nudged there
    }
}

// The walls round each walker are gathered in full only while it steers round someone; everyone must still
// walk exactly as with Detour gathering them all the time. Furniture near the ways makes the walls count,
// walkers meet head-on and across, and are sent elsewhere mid-walk (a new path drops the walls).
TEST_F(NavAgent, WallsGatheredOnlyForSteeringLeaveEveryWalkAsDetourWalksIt) {
    auto walk = [this](bool byDetour, bool colonnade) {
        MakeHost();
        Floor({0.f, 0.f, 0.f}, {20.f, 0.f, 20.f});
        if (colonnade) {  // along x: many short walls coming into reach and going
            for (int i = 0; i < 7; ++i) {
                Obstacle({-4.5f + 1.5f * i, 0.f, 1.5f}, {0.4f, 1.f, 0.4f}, 15.f * i);
                Obstacle({-3.8f + 1.5f * i, 0.f, -1.5f}, {0.5f, 1.f, 0.3f}, 10.f * i);
            }
        } else {  // a corridor 2.8 m wide along x
            Obstacle({0.f, 0.f, 1.6f}, {8.f, 1.f, 0.4f});
            Obstacle({0.f, 0.f, -1.6f}, {8.f, 1.f, 0.4f});
        }
        std::vector<engine::NavMeshAgent*> people;
        const std::pair<vec3, vec3> ways[] = {{{-7.f, 0.f, 0.3f}, {7.f, 0.f, 0.3f}},  {{7.f, 0.f, -0.3f}, {-7.f, 0.f, -0.3f}},
                                              {{-8.f, 0.f, -0.5f}, {8.f, 0.f, 0.f}}, {{0.f, 0.f, -6.f}, {0.f, 0.f, 6.f}},
                                              {{6.f, 0.f, 0.8f}, {6.f, 0.f, 0.8f}}};
        const vec3 elsewhere[] = {{-6.f, 0.f, 0.5f}, {6.f, 0.f, -0.8f}, {0.f, 0.f, 0.f}, {-1.f, 0.f, -5.f}};
        for (const auto& way : ways) people.push_back(Agent(way.first));
        host->navigation.SetWallsGatheredByDetour(byDetour);
        Begin();
        for (std::size_t i = 0; i < people.size(); ++i) people[i]->SetDestination(ways[i].second);
        std::vector<vec3> track;
        for (int frame = 0; frame < 60 * 12; ++frame) {
            // Someone is sent elsewhere every 0.7 s, often in the middle of a meeting.
            if (frame % 42 == 41) people[frame / 42 % people.size()]->SetDestination(elsewhere[frame / 42 % 4]);
            host->Frame(test::kStep);
            for (auto* p : people) track.push_back(Pos(p));
        }
        return track;
    };
    for (const bool colonnade : {false, true}) {
        const std::vector<vec3> byDetour = walk(true, colonnade), kept = walk(false, colonnade);
        ASSERT_EQ(kept.size(), byDetour.size());
        std::size_t first = 0;
        while (first < kept.size() && kept[first] == byDetour[first]) ++first;
        EXPECT_EQ(first, kept.size()) << (colonnade ? "colonnade" : "corridor") << ": first different at frame "
                                      << first / 5 << ", person " << first % 5;
    }
}

// People standing still among others standing still are left out of Detour's update; everyone must still walk
// exactly as when Detour steps them all. Among pillars, thirty people stand about in twos and threes for a
// while and walk off somewhere else, past and into those standing, and someone is switched off and on. In a
// winding hall, a dozen who got to their places at different times all set off for its far end at once:
// Detour then chooses whose path it looks for first by how long each has waited.
TEST_F(NavAgent, StandersLeftOutOfTheUpdateLeaveEveryWalkAsDetourWalksIt) {
    auto pillars = [this](bool stepped) {
        MakeHost();
        Floor({0.f, 0.f, 0.f}, {20.f, 0.f, 20.f});
        for (int i = 0; i < 64; ++i) Obstacle({-7.f + 2.f * (i % 8), 0.f, -7.f + 2.f * (i / 8)}, {0.3f, 1.f, 0.3f}, 9.f * i);
        std::mt19937 random(5);
        auto spot = [&random] {
            std::uniform_real_distribution<float> along(-9.f, 9.f), beside(-0.5f, 0.5f);
            // Places come in small groups, so that people stand near each other.
            const float x = std::round(along(random) / 3.f) * 3.f, z = std::round(along(random) / 3.f) * 3.f;
            return vec3{x + 1.f + beside(random), 0.f, z + 1.f + beside(random)};
        };
        std::vector<engine::NavMeshAgent*> people;
        for (int i = 0; i < 30; ++i) people.push_back(Agent(spot()));
        host->navigation.SetStillAgentsStepped(stepped);
        Begin();
        std::vector<vec3> track;
        for (int frame = 0; frame < 60 * 30; ++frame) {
            if (frame % 7 == 0) people[random() % people.size()]->SetDestination(spot());
            if (frame % 240 == 120)
                for (int i = 0; i < 12; ++i) people[random() % people.size()]->SetDestination(spot());
            if (frame % 300 == 200) people[random() % people.size()]->SetOn(false);
            if (frame % 300 == 230)
                for (auto* p : people) p->SetOn(true);
            host->Frame(test::kStep);
            for (auto* p : people) track.push_back(Pos(p));
        }
        return track;
    };
    auto windingHall = [this](bool stepped) {
        MakeHost();
        Floor({0.f, 0.f, 0.f}, {20.f, 0.f, 20.f});
        for (int i = 0; i < 6; ++i)  // walls across, open at alternate ends
            Obstacle({i % 2 ? 1.2f : -1.2f, 0.f, -7.5f + 3.f * i}, {17.6f, 1.f, 0.3f});
        std::vector<engine::NavMeshAgent*> people;
        for (int i = 0; i < 12; ++i) people.push_back(Agent({-9.f + 0.9f * i, 0.f, -9.2f}));
        host->navigation.SetStillAgentsStepped(stepped);
        Begin();
        for (int i = 0; i < 12; ++i) people[static_cast<std::size_t>(i)]->SetDestination({9.f - 0.45f * i, 0.f, -8.6f});
        std::vector<vec3> track;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            if (frame == 600)
                for (int i = 0; i < 12; ++i) people[static_cast<std::size_t>(i)]->SetDestination({-9.f + 1.5f * i, 0.f, 9.f});
            host->Frame(test::kStep);
            for (auto* p : people) track.push_back(Pos(p));
        }
        return track;
    };
    for (const auto& [name, walk] : {std::make_pair("pillars", std::function<std::vector<vec3>(bool)>(pillars)),
                                     std::make_pair("winding hall", std::function<std::vector<vec3>(bool)>(windingHall))}) {
        const std::vector<vec3> byDetour = walk(true), setAside = walk(false);
        ASSERT_EQ(setAside.size(), byDetour.size());
        std::size_t first = 0;
        while (first < setAside.size() && setAside[first] == byDetour[first]) ++first;
        EXPECT_EQ(first, setAside.size()) << name << ": first different at entry " << first;
    }
}

} // namespace

// The navmesh built from floors and obstacles: paths around walls, nearest points, and scenes with nothing
// to walk on.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>

#include "engine/scene/HostComponents.h"
#include "engine/scene/SceneLoader.h"
#include "engine/nav/NavFixture.h"
#include "engine/storage/ScratchDir.h"

namespace {

using glm::vec3;

// A wall across the way from (-5,0,0) to (5,0,0), always covering x in [-0.2, 0.2] and z in [-4, 4].
struct WallCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    vec3 centre;
    vec3 size;
    float yawDegrees;
};
// Each entry covers the same ground, so one footprint test serves them all. The quarter turn swaps
// the sides: 8 by 0.4 at 90 degrees again reaches 0.2 in x and 4 in z. The flat one has no height
// and must still block the way.
const WallCase kWalls[] = {
    {"Upright", {0.f, 1.f, 0.f}, {0.4f, 2.f, 8.f}, 0.f},
    {"TurnedAQuarter", {0.f, 1.f, 0.f}, {8.f, 2.f, 0.4f}, 90.f},
    {"FlatFootprint", {0.f, 0.f, 0.f}, {0.4f, 0.f, 8.f}, 0.f},
};

// Recast rounds the cut-back corners, so the clearance is a distance from the footprint, not a bigger box.
bool InWall(vec3 p, float margin) {
    // Distance on the ground from p to the footprint, ignoring height; inside it is 0, which
    // counts as in the wall for any positive margin. For p at x 0.3, z 4.1 both overshoots are
    // 0.1, so the distance is about 0.141: within 0.15 and 0.2.
    return std::hypot(std::max(std::abs(p.x) - 0.2f, 0.f), std::max(std::abs(p.z) - 4.f, 0.f)) < margin;
}
// GoogleTest finds this by argument lookup and prints the case by name in failures instead of as
// raw bytes.
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class NavWall : public test::NavFixture, public ::testing::WithParamInterface<WallCase> {
protected:
    NavWall() {
        Floor({0.f, 0.f, 0.f}, {20.f, 0.f, 20.f});
        Obstacle(GetParam().centre, GetParam().size, GetParam().yawDegrees);
    }
    // The straight line between these passes through the middle of the wall, so no direct path can
    // be right.
    const vec3 from{-5.f, 0.f, 0.f}, to{5.f, 0.f, 0.f};
};

TEST_P(NavWall, PathGoesAroundTheWallAndEndsAtTheGoal) {
    Begin();
    EXPECT_TRUE(log->Contains("Navigation: navmesh of"));
    const auto path = host->navigation.FindPath(from, to);
    ASSERT_GE(path.size(), 3u);  // at least one corner round the wall
    EXPECT_NEAR(glm::distance(path.front(), from), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(path.back(), to), 0.f, 1e-3f);
    // Corners alone could be clear while a segment between them cuts through the wall, so points
    // along each segment are tested too. The margin of 0.2 is below the walker's radius of 0.3,
    // which leaves room for rounding in the mesh.
    for (std::size_t i = 1; i < path.size(); ++i)
        for (float t = 0.f; t <= 1.f; t += 0.01f)
            ASSERT_FALSE(InWall(glm::mix(path[i - 1], path[i], t), 0.2f)) << "segment " << i << " at " << t;
}

TEST_P(NavWall, AgentWalksAroundWithoutEnteringTheWallAndFacesItsWay) {
    auto* agent = Agent(from);
    Begin();
    agent->SetDestination(to);
    vec3 last = Pos(agent);
    int facingChecked = 0;
    // A failed ASSERT returns from this lambda only, not from the test, and then `last` keeps its
    // older position.
    const bool arrived = WalkUntilArrived({agent}, 20.f, [&] {
        const vec3 now = Pos(agent);
        ASSERT_FALSE(InWall(now, 0.15f)) << now.x << ", " << now.z;
        EXPECT_FLOAT_EQ(now.y, 0.f);
        const vec3 step = now - last;
        // Slow steps are skipped because their direction says little, and normalizing a step of
        // zero length would give NaN. A dot product above 0.9 means facing within about 26 degrees
        // of the step.
        if (glm::length(step) > 1.f * test::kStep) {  // walking at more than 1 m/s
            EXPECT_GT(glm::dot(agent->gameObject()->Forward(), glm::normalize(step)), 0.9f);
            ++facingChecked;
        }
        last = now;
    });
    EXPECT_TRUE(arrived);
    EXPECT_LT(test::NavFixture::FlatDistance(Pos(agent), to), 0.1f);
    // Without this the test could pass with the facing check never reached.
    EXPECT_GT(facingChecked, 60);
}

INSTANTIATE_TEST_SUITE_P(NavWalls, NavWall, ::testing::ValuesIn(kWalls),
                         [](const auto& info) { return std::string(info.param.name); });

class NavMesh : public test::NavFixture {};

TEST_F(NavMesh, PointsOffTheMeshGoToTheNearestPointOnIt) {
    Floor({0.f, 0.f, 0.f}, {10.f, 0.f, 10.f});
    Floor({0.f, 3.f, 20.f}, {4.f, 0.f, 4.f});  // a raised platform, away from the main floor
    Obstacle({3.f, 0.5f, 0.f}, {2.f, 1.f, 2.f});
    Begin();
    struct Case {
        vec3 query, nearest;
    };
    // Floor edges and obstacle sides are cut back by a walker's radius (0.3) so that people keep clear.
    const Case cases[] = {
        {{20.f, 0.f, 0.f}, {4.7f, 0.f, 0.f}},      // beyond the floor's edge
        {{-1.f, 5.f, 2.f}, {-1.f, 0.f, 2.f}},      // above the floor
        {{-1.f, -3.f, 2.f}, {-1.f, 0.f, 2.f}},     // below it
        {{3.6f, 0.f, 0.f}, {4.3f, 0.f, 0.f}},      // inside the obstacle, near its +x side
        {{0.5f, 3.f, 21.f}, {0.5f, 3.f, 21.f}},    // on the platform
        {{0.f, 3.f, 30.f}, {0.f, 3.f, 21.7f}},     // beyond the platform
    };
    // The expected points follow from the sizes: the floor's half width 5 less 0.3 gives 4.7, the
    // obstacle's side at 3 + 1 plus 0.3 gives 4.3, and the platform's edge at 20 + 2 less 0.3
    // gives 21.7. Recast works on a grid of cells, so x and z get a tolerance while height must
    // match.
    for (const auto& c : cases) {
        const auto p = host->navigation.NearestPoint(c.query);
        ASSERT_TRUE(p) << c.query.x << ", " << c.query.y << ", " << c.query.z;
        EXPECT_NEAR(p->x, c.nearest.x, 0.11f) << c.query.x << ", " << c.query.y << ", " << c.query.z;
        EXPECT_FLOAT_EQ(p->y, c.nearest.y) << c.query.x << ", " << c.query.y << ", " << c.query.z;
        EXPECT_NEAR(p->z, c.nearest.z, 0.11f) << c.query.x << ", " << c.query.y << ", " << c.query.z;
    }
    // A query that is not a number has no nearest point, and must give an empty result rather than
    // some point on the mesh.
    EXPECT_FALSE(host->navigation.NearestPoint({std::numeric_limits<float>::quiet_NaN(), 0.f, 0.f}));
}

// Scenes where nothing is walkable: the build says so and agents stand where they are.
class NavNothingWalkable : public test::NavFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // A name that matches no line leaves the scene empty, just as NoFloor does, so the spelling
    // here and in the list of values must agree.
    void Make(std::string_view name) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        if (name == "NoFloor") return;
        if (name == "ZeroSizeFloor") Floor({0.f, 0.f, 0.f}, {0.f, 0.f, 10.f});
        if (name == "NaNFloor") Floor({0.f, 0.f, 0.f}, {nan, 0.f, 10.f});
        // Cutting back 0.3 from both sides of a width of 0.4 leaves nothing.
        if (name == "FloorNarrowerThanAPerson") Floor({0.f, 0.f, 0.f}, {0.4f, 0.f, 10.f});
        if (name == "FloorUnderAnObstacle") {
            Floor({0.f, 0.f, 0.f}, {10.f, 0.f, 10.f});
            // The obstacle reaches 6 from the centre and the floor only 5, so the floor is covered
            // to its edges.
            Obstacle({0.f, 0.5f, 0.f}, {12.f, 1.f, 12.f});
        }
        if (name == "InactiveFloor") Floor({0.f, 0.f, 0.f}, {10.f, 0.f, 10.f})->SetActive(false);
    }
};

TEST_P(NavNothingWalkable, AgentsStandStillAndNothingBreaks) {
    Make(GetParam());
    // Starts half a metre up, so that being dropped to the ground would show as well as being
    // moved sideways.
    auto* agent = Agent({1.f, 0.5f, 1.f});
    Begin();
    EXPECT_FALSE(host->navigation.HasMesh());
    EXPECT_TRUE(log->Contains("agents will stand still"));
    agent->SetDestination({4.f, 0.f, 4.f});
    Frames(60);
    EXPECT_EQ(Pos(agent), vec3(1.f, 0.5f, 1.f));
    EXPECT_EQ(agent->RemainingDistance(), 0.f);
    // Switching off and on again must not move the agent or need a mesh either.
    agent->SetOn(false);
    agent->SetOn(true);
    Frames(2);
    EXPECT_EQ(Pos(agent), vec3(1.f, 0.5f, 1.f));
    EXPECT_TRUE(host->navigation.FindPath({0.f, 0.f, 0.f}, {1.f, 0.f, 1.f}).empty());
    EXPECT_FALSE(host->navigation.NearestPoint({0.f, 0.f, 0.f}));
}

INSTANTIATE_TEST_SUITE_P(NavScenes, NavNothingWalkable,
                         ::testing::Values("NoFloor", "ZeroSizeFloor", "NaNFloor", "FloorNarrowerThanAPerson",
                                           "FloorUnderAnObstacle", "InactiveFloor"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(NavMesh, SceneWithoutFloorSaysSoOnceAndOnlyWhenPeopleComeToWalk) {
    Begin();
    EXPECT_TRUE(log->lines.empty());
    // Two agents, so that a message written once per agent would be counted twice below.
    Agent({0.f, 0.f, 0.f});
    Agent({1.f, 0.f, 0.f});
    Frames(2);
    EXPECT_EQ(std::count_if(log->lines.begin(), log->lines.end(),
                            [](const std::string& l) { return l.find("no NavFloor") != std::string::npos; }),
              1);
}

TEST_F(NavMesh, SceneFileNamesTheComponentsAndTheirFields) {
    engine::ComponentRegistry registry;
    engine::RegisterHostComponents(registry);
    engine::LoadScene(host->scene, registry, "Scenes/Test.json", R"({"objects": [
      {"id": 1, "name": "Ground", "position": [0, 0, 0], "components": [{"type": "NavFloor", "size": [12, 0, 8]}]},
      {"id": 2, "name": "Desk", "position": [2, 0.4, 0], "components": [{"type": "NavObstacle", "size": [1, 0.8, 2]}]},
      {"id": 3, "name": "Person", "position": [-3, 0, 0], "components": [
        {"type": "NavMeshAgent", "radius": 0.25, "height": 1.7, "speed": 3.5, "acceleration": 12}]}
    ]})");
    host->Awake();
    EXPECT_EQ(host->scene.Find("Ground")->GetComponent<engine::NavFloor>()->size, vec3(12.f, 0.f, 8.f));
    EXPECT_EQ(host->scene.Find("Desk")->GetComponent<engine::NavObstacle>()->size, vec3(1.f, 0.8f, 2.f));
    const auto* agent = host->scene.Find("Person")->GetComponent<engine::NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->radius, 0.25f);
    EXPECT_FLOAT_EQ(agent->height, 1.7f);
    EXPECT_FLOAT_EQ(agent->speed, 3.5f);
    EXPECT_FLOAT_EQ(agent->acceleration, 12.f);
    EXPECT_TRUE(host->navigation.HasMesh());
    EXPECT_TRUE(log->Contains("(floors: 1, obstacles: 1)"));
}

} // namespace

namespace {

// A mesh kept beside the save is used only for the very floors and obstacles it was built from.
class NavMeshKept : public test::NavFixture {
protected:
    NavMeshKept() {
        Floor({0.f, 0.f, 0.f}, {20.f, 0.f, 20.f});
        wall = Obstacle({0.f, 1.f, 0.f}, {0.4f, 2.f, 8.f});
        host->navigation.SetCacheFolder(dir.Path());
    }
    // Builds again and tells whether the kept mesh was used.
    bool Rebuild() {
        // Lines from an earlier build would otherwise answer for this one.
        log->lines.clear();
        EXPECT_TRUE(host->navigation.Build(host->scene));
        return log->Contains("kept from an earlier start");
    }
    // The order of a directory listing is unspecified, so comparing two of these lists is only
    // meaningful while the folder holds one file.
    std::vector<std::filesystem::path> Kept() const {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files.push_back(e.path());
        return files;
    }
    storage_test::ScratchDir dir;
    // Belongs to the scene; kept here so that a test can move it and change what the mesh is built
    // from.
    engine::GameObject* wall = nullptr;
    const vec3 from{-5.f, 0.f, 0.f}, to{5.f, 0.f, 0.f};
};

TEST_F(NavMeshKept, ASecondStartReadsTheSameMeshAndAChangedSceneBuildsItsOwn) {
    EXPECT_FALSE(Rebuild());
    const auto built = host->navigation.FindPath(from, to);
    const int polygons = host->navigation.PolygonCount();
    ASSERT_EQ(Kept().size(), 1u);

    EXPECT_TRUE(Rebuild());
    EXPECT_EQ(host->navigation.PolygonCount(), polygons);
    // Compared exactly, with no tolerance: a mesh read back must give the same corners to the last
    // digit.
    EXPECT_EQ(host->navigation.FindPath(from, to), built);

    // The wall moved: another mesh, and the old one goes.
    const auto before = Kept();
    wall->SetPosition({2.f, 1.f, 0.f});
    EXPECT_FALSE(Rebuild());
    EXPECT_NE(host->navigation.FindPath(from, to), built);
    ASSERT_EQ(Kept().size(), 1u);
    // These are paths, not contents, so the changed scene's mesh must be kept under another file
    // name.
    EXPECT_NE(Kept(), before);
    EXPECT_TRUE(Rebuild());
}

TEST_F(NavMeshKept, ADamagedOrCutFileIsBuiltAgainAndReplaced) {
    EXPECT_FALSE(Rebuild());
    const auto built = host->navigation.FindPath(from, to);
    const auto file = Kept().at(0);
    const auto size = std::filesystem::file_size(file);
    // Each round ends with a whole file under the same path and size, so the next damage starts
    // from a good one.
    for (const char* damage : {"flip", "cut", "empty"}) {
        SCOPED_TRACE(damage);
        if (std::string(damage) == "flip") {
            // Opening for both reading and writing keeps the contents; for writing alone it would
            // empty the file first.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            // One byte in the middle is overwritten and the length stays the same, so a check of
            // size alone would not notice.
            f.seekp(static_cast<std::streamoff>(size / 2));
            f.put('\x5a');
        } else {
            std::filesystem::resize_file(file, std::string(damage) == "cut" ? size - 7 : 0);
        }
        EXPECT_FALSE(Rebuild());
        EXPECT_EQ(host->navigation.FindPath(from, to), built);
        EXPECT_EQ(std::filesystem::file_size(file), size);
        EXPECT_TRUE(Rebuild());
    }
}

TEST_F(NavMeshKept, AFolderThatCannotBeWrittenOnlyCostsTheBuild) {
    host->navigation.SetCacheFolder(dir.File("no/such/folder"));
    EXPECT_FALSE(Rebuild());
    EXPECT_TRUE(log->Contains("cannot keep the navmesh"));
    EXPECT_FALSE(host->navigation.FindPath(from, to).empty());
    // Nothing could be kept the first time, so the second build has nothing to read and must work
    // from the scene again.
    EXPECT_FALSE(Rebuild());
}

} // namespace

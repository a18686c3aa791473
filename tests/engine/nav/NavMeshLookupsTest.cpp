// Detour's portals, walkable polygons, walls, path-end clamps, heights and nearest polygons answered from tables
// of its own answers: every answer the same as Detour's, bit for bit, and walks the same as when Detour works
// them out itself.
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavFixture.h"
#include "support/GameFixture.h"

namespace {

using glm::vec3;

// The functions a call finds: the program's own first (RTLD_DEFAULT), or Detour's past them (RTLD_NEXT).
struct Functions {
    explicit Functions(void* handle)
        : portalPoints(Find<decltype(portalPoints)>(handle, "_ZNK14dtNavMeshQuery15getPortalPointsEjjPfS0_RhS1_")),
          validRef(Find<decltype(validRef)>(handle, "_ZNK14dtNavMeshQuery14isValidPolyRefEjPK13dtQueryFilter")),
          closestOnBoundary(
              Find<decltype(closestOnBoundary)>(handle, "_ZNK14dtNavMeshQuery26closestPointOnPolyBoundaryEjPKfPf")),
          polyHeight(Find<decltype(polyHeight)>(handle, "_ZNK14dtNavMeshQuery13getPolyHeightEjPKfPf")),
          nearestPoly(Find<decltype(nearestPoly)>(handle, "_ZNK14dtNavMeshQuery15findNearestPolyEPKfS1_PK13dtQueryFilterPjPf")),
          wallSegments(
              Find<decltype(wallSegments)>(handle, "_ZNK14dtNavMeshQuery19getPolyWallSegmentsEjPK13dtQueryFilterPfPjPii")),
          tileAndPoly(Find<decltype(tileAndPoly)>(handle, "_ZNK9dtNavMesh19getTileAndPolyByRefEjPPK10dtMeshTilePPK6dtPoly")),
          refOnMesh(Find<decltype(refOnMesh)>(handle, "_ZNK9dtNavMesh14isValidPolyRefEj")) {}
    template <class F>
    static F Find(void* handle, const char* name) {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
    dtStatus (*portalPoints)(const dtNavMeshQuery*, dtPolyRef, dtPolyRef, float*, float*, unsigned char&,
                             unsigned char&);
    bool (*validRef)(const dtNavMeshQuery*, dtPolyRef, const dtQueryFilter*);
    dtStatus (*closestOnBoundary)(const dtNavMeshQuery*, dtPolyRef, const float*, float*);
    dtStatus (*polyHeight)(const dtNavMeshQuery*, dtPolyRef, const float*, float*);
    dtStatus (*nearestPoly)(const dtNavMeshQuery*, const float*, const float*, const dtQueryFilter*, dtPolyRef*, float*);
    dtStatus (*wallSegments)(const dtNavMeshQuery*, dtPolyRef, const dtQueryFilter*, float*, dtPolyRef*, int*, int);
    dtStatus (*tileAndPoly)(const dtNavMesh*, dtPolyRef, const dtMeshTile**, const dtPoly**);
    bool (*refOnMesh)(const dtNavMesh*, dtPolyRef);
};

// Outputs start as this, so that what a call leaves unwritten is compared too.
constexpr float kUnwritten = -12345.678f;

bool SameBits(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }

// Every answer the program gives about `mesh` against Detour's own, for every polygon and for refs that are
// none (no polygon, past the tile, an old salt, another tile): where each is kept, the portal between every
// pair, whether it is walkable and its walls with several filters; points round and inside every polygon
// clamped to it and given its height; and the polygon nearest points in and round the mesh. Memos are asked
// twice. Returns how many answers the tables gave.
std::uint64_t ExpectDetoursAnswers(const engine::Navigation& navigation) {
    const dtNavMesh* mesh = navigation.DetourMesh();
    EXPECT_NE(mesh, nullptr);
    if (!mesh) return 0;
    const Functions ours(RTLD_DEFAULT), detour(RTLD_NEXT);
    EXPECT_TRUE(detour.portalPoints && detour.validRef && detour.closestOnBoundary && detour.polyHeight &&
                detour.nearestPoly && detour.wallSegments &&
                detour.tileAndPoly && detour.refOnMesh);
    // Detour's libraries find the program's stand-ins only if the program exports them.
    EXPECT_NE(ours.portalPoints, detour.portalPoints);
    EXPECT_NE(ours.validRef, detour.validRef);
    EXPECT_NE(ours.closestOnBoundary, detour.closestOnBoundary);
    EXPECT_NE(ours.polyHeight, detour.polyHeight);
    EXPECT_NE(ours.nearestPoly, detour.nearestPoly);
    EXPECT_NE(ours.wallSegments, detour.wallSegments);
    EXPECT_NE(ours.tileAndPoly, detour.tileAndPoly);
    EXPECT_NE(ours.refOnMesh, detour.refOnMesh);
    dtNavMeshQuery query;
    EXPECT_TRUE(dtStatusSucceed(query.init(mesh, 64)));
    const dtMeshTile* tile = mesh->getTile(0);
    const dtPolyRef base = mesh->getPolyRefBase(tile);
    const int count = tile->header->polyCount;
    std::vector<dtPolyRef> refs;
    for (int i = 0; i < count; ++i) refs.push_back(base | static_cast<dtPolyRef>(i));
    refs.push_back(0);
    refs.push_back(base | static_cast<dtPolyRef>(count));
    refs.push_back(mesh->encodePolyId(tile->salt + 1, 0, 1));
    refs.push_back(mesh->encodePolyId(tile->salt, 1, 1));
    const std::uint64_t before = navigation.DetourLookupsAnswered();

    int portals = 0;
    for (dtPolyRef from : refs)
        for (dtPolyRef to : refs) {
            float left[2][3], right[2][3];
            unsigned char types[2][2];
            dtStatus status[2];
            for (int k = 0; k < 2; ++k) {
                std::fill_n(left[k], 3, kUnwritten);
                std::fill_n(right[k], 3, kUnwritten);
                types[k][0] = types[k][1] = 0xee;
            }
            status[0] = ours.portalPoints(&query, from, to, left[0], right[0], types[0][0], types[0][1]);
            status[1] = detour.portalPoints(&query, from, to, left[1], right[1], types[1][0], types[1][1]);
            portals += dtStatusSucceed(status[1]);
            EXPECT_EQ(status[0], status[1]) << from << " to " << to;
            EXPECT_TRUE(SameBits(left[0], left[1]) && SameBits(right[0], right[1])) << from << " to " << to;
            EXPECT_EQ(types[0][0], types[1][0]);
            EXPECT_EQ(types[0][1], types[1][1]);
        }
    EXPECT_GT(portals, count);  // a mesh of rooms, not islands

    dtQueryFilter filters[4];
    filters[1].setIncludeFlags(0);
    filters[2].setExcludeFlags(1);
    filters[3].setIncludeFlags(2);
    for (dtPolyRef ref : refs) {
        const dtMeshTile* tiles[2] = {nullptr, nullptr};
        const dtPoly* polys[2] = {nullptr, nullptr};
        EXPECT_EQ(mesh->getTileAndPolyByRef(ref, &tiles[0], &polys[0]), detour.tileAndPoly(mesh, ref, &tiles[1], &polys[1]));
        EXPECT_EQ(tiles[0], tiles[1]);
        EXPECT_EQ(polys[0], polys[1]);
        EXPECT_EQ(mesh->isValidPolyRef(ref), detour.refOnMesh(mesh, ref)) << ref;
    }
    for (dtPolyRef ref : refs)
        for (const dtQueryFilter& filter : filters) {
            EXPECT_EQ(query.isValidPolyRef(ref, &filter), detour.validRef(&query, ref, &filter)) << ref;
            // Walls as Detour's local boundary asks for them (room for 18, no refs), and otherwise.
            for (const auto& [room, withRefs] : {std::pair{18, false}, {18, true}, {2, false}, {40, false}}) {
                float walls[2][40 * 6];
                dtPolyRef wallRefs[2][40];
                int count[2] = {-7, -7};
                for (int k = 0; k < 2; ++k) {
                    std::fill_n(walls[k], 40 * 6, kUnwritten);
                    std::fill_n(wallRefs[k], 40, 77u);
                }
                EXPECT_EQ(query.getPolyWallSegments(ref, &filter, walls[0], withRefs ? wallRefs[0] : nullptr, &count[0], room),
                          detour.wallSegments(&query, ref, &filter, walls[1], withRefs ? wallRefs[1] : nullptr, &count[1], room));
                EXPECT_EQ(count[0], count[1]) << ref;
                EXPECT_EQ(std::memcmp(walls[0], walls[1], sizeof walls[0]), 0) << ref << ", room for " << room;
                EXPECT_EQ(std::memcmp(wallRefs[0], wallRefs[1], sizeof wallRefs[0]), 0) << ref;
            }
        }

    std::mt19937 random(3);
    const float* lo = tile->header->bmin;
    const float* hi = tile->header->bmax;
    std::uniform_real_distribution<float> share(-0.1f, 1.1f);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (dtPolyRef ref : refs) {
        std::vector<std::array<float, 3>> points = {{nan, 0.f, 0.f}, {inf, 0.f, -inf}, {-0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}};
        for (int k = 0; k < 12; ++k)
            points.push_back({lo[0] + share(random) * (hi[0] - lo[0]), lo[1] + share(random) * (hi[1] - lo[1]),
                              lo[2] + share(random) * (hi[2] - lo[2])});
        for (const auto& p : points)
            for (int again = 0; again < 2; ++again) {
                float ours[3] = {kUnwritten, kUnwritten, kUnwritten}, theirs[3] = {kUnwritten, kUnwritten, kUnwritten};
                EXPECT_EQ(query.closestPointOnPolyBoundary(ref, p.data(), ours),
                          detour.closestOnBoundary(&query, ref, p.data(), theirs));
                EXPECT_TRUE(SameBits(ours, theirs)) << ref << " at " << p[0] << ", " << p[1] << ", " << p[2];
                float height[2] = {kUnwritten, kUnwritten};
                EXPECT_EQ(query.getPolyHeight(ref, p.data(), &height[0]),
                          detour.polyHeight(&query, ref, p.data(), &height[1]));
                EXPECT_EQ(std::bit_cast<std::uint32_t>(height[0]), std::bit_cast<std::uint32_t>(height[1]))
                    << ref << " at " << p[0] << ", " << p[1] << ", " << p[2];
            }
    }

    // The polygon nearest a point, near and far, with and without a reach that finds any.
    const float reaches[][3] = {{0.1f, 0.1f, 0.1f}, {2.f, 4.f, 2.f}, {100.f, 50.f, 100.f}};
    std::uniform_real_distribution<float> around(-0.5f, 1.5f);
    for (int k = 0; k < 200; ++k) {
        const float p[3] = {lo[0] + around(random) * (hi[0] - lo[0]), lo[1] + around(random) * (hi[1] - lo[1]),
                            lo[2] + around(random) * (hi[2] - lo[2])};
        for (const auto& reach : reaches)
            for (const dtQueryFilter& filter : filters)
                for (int again = 0; again < 2; ++again) {
                    dtPolyRef found[2] = {123, 123};
                    float at[2][3];
                    for (auto& a : at) std::fill_n(a, 3, kUnwritten);
                    EXPECT_EQ(query.findNearestPoly(p, reach, &filter, &found[0], at[0]),
                              detour.nearestPoly(&query, p, reach, &filter, &found[1], at[1]));
                    EXPECT_EQ(found[0], found[1]);
                    EXPECT_TRUE(SameBits(at[0], at[1])) << p[0] << ", " << p[1] << ", " << p[2];
                }
    }
    return navigation.DetourLookupsAnswered() - before;
}

class NavLookups : public test::NavFixture {};

TEST_F(NavLookups, EveryAnswerAboutAMeshWithObstaclesIsDetoursOwn) {
    Floor({0.f, 0.f, 0.f}, {20.f, 0.f, 20.f});
    Floor({14.f, 0.5f, 0.f}, {8.f, 0.f, 6.f});  // a step up onto a stage
    for (int i = 0; i < 12; ++i) Obstacle({-7.f + 2.5f * (i % 4), 0.f, -6.f + 4.f * (i / 4)}, {0.6f, 1.f, 1.4f}, 17.f * i);
    Begin();
    ASSERT_TRUE(host->navigation.HasMesh());
    EXPECT_GT(ExpectDetoursAnswers(host->navigation), 0u);

    host->navigation.SetDetourLookupsTabled(false);  // everything then goes to Detour
    EXPECT_EQ(ExpectDetoursAnswers(host->navigation), 0u);
}

class StudioLookups : public test::GameFixture {};

TEST_F(StudioLookups, EveryAnswerAboutTheStudiosMeshIsDetoursOwn) {
    LoadScene(test::ShippedData("Scenes/Studio.json"));
    ASSERT_TRUE(host->navigation.HasMesh());
    EXPECT_GT(ExpectDetoursAnswers(host->navigation), 0u);
}

// Among pillars, people walk to places in small groups, through each other, and are sent on before they get
// there; the same walks with the tables as without, every position bit for bit.
struct Walk {
    std::vector<std::uint32_t> bits;  // every person's position after every frame
    std::uint64_t answered = 0;
};

Walk WalkAmongPillars(bool tabled) {
    engine::PreferenceStore prefs = engine::PreferenceStore::InMemory();
    engine::ResourceStore resources(TS_DATA_DIR "/Resources");
    engine::Host host(prefs, resources, 7);
    auto object = [&host](const char* name, vec3 at) {
        auto* o = host.scene.CreateObject(name, nullptr, 0);
        o->SetPosition(at);
        return o;
    };
    object("Floor", {0.f, 0.f, 0.f})->AddComponent<engine::NavFloor>()->size = {20.f, 0.f, 20.f};
    for (int i = 0; i < 36; ++i)
        object("Pillar", {-7.5f + 3.f * (i % 6), 0.f, -7.5f + 3.f * (i / 6)})->AddComponent<engine::NavObstacle>()->size =
            {0.4f + 0.1f * (i % 3), 1.f, 0.4f};
    std::mt19937 random(11);
    auto spot = [&random] {
        std::uniform_real_distribution<float> along(-9.f, 9.f);
        return vec3{along(random), 0.f, along(random)};
    };
    std::vector<engine::NavMeshAgent*> people;
    for (int i = 0; i < 24; ++i) people.push_back(object("Person", spot())->AddComponent<engine::NavMeshAgent>());
    host.navigation.SetDetourLookupsTabled(tabled);
    host.Awake();
    Walk walk;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        if (frame % 5 == 1) people[random() % people.size()]->SetDestination(spot());
        host.Frame(test::kStep);
        for (auto* p : people) {
            const vec3 at = p->gameObject()->Position();
            for (float f : {at.x, at.y, at.z}) walk.bits.push_back(std::bit_cast<std::uint32_t>(f));
        }
    }
    walk.answered = host.navigation.DetourLookupsAnswered();
    return walk;
}

std::size_t FirstDifferent(const Walk& a, const Walk& b) {
    std::size_t first = 0;
    while (first < a.bits.size() && first < b.bits.size() && a.bits[first] == b.bits[first]) ++first;
    return first;
}

TEST(NavLookupsWalk, PeopleWalkAsDetourWalksThemAloneAndOnTwoThreadsAtOnce) {
    const Walk byDetour = WalkAmongPillars(false), tabled = WalkAmongPillars(true);
    EXPECT_EQ(byDetour.answered, 0u);
    EXPECT_GT(tabled.answered, 10000u);  // the tables are asked, not just built
    ASSERT_EQ(tabled.bits.size(), byDetour.bits.size());
    EXPECT_EQ(FirstDifferent(tabled, byDetour), byDetour.bits.size()) << "first different at entry";

    // Two studios' navigations at once, each with tables for its own mesh.
    Walk both[2];
    std::thread other([&both] { both[1] = WalkAmongPillars(true); });
    both[0] = WalkAmongPillars(true);
    other.join();
    for (const Walk& w : both) {
        EXPECT_EQ(FirstDifferent(w, byDetour), byDetour.bits.size());
        EXPECT_EQ(w.answered, tabled.answered);
    }
}

} // namespace

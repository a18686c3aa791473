#include "engine/nav/Navigation.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Host.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshLookups.h"
#include "engine/nav/NavObstacle.h"

namespace engine {

// The header keeps Detour out of sight and names polygon refs as plain 32-bit integers.
static_assert(sizeof(dtPolyRef) == sizeof(unsigned int));

namespace {

constexpr float kCellSize = 0.1f;
constexpr float kCellHeight = 0.05f;
// The mesh is cut for a person of this size; an agent's own radius only matters for avoidance.
constexpr float kWalkerRadius = 0.3f;
constexpr float kWalkerHeight = 1.8f;
constexpr float kWalkerClimb = 0.4f;
// Above this many cells the grid gets coarser instead of eating memory.
constexpr double kMaxCells = 2048.0 * 2048.0;
// Room for every person a studio could hold, with the crowd's own doubling to get there.
constexpr int kMaxAgents = 4096;
// Detour walks every slot of the crowd each step, used or not: start small and double when full.
constexpr int kFirstCrowdSize = 64;
constexpr float kMaxAgentRadius = 2.f;
constexpr float kLookAround = 6.f;  // times the agent's radius
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kMaxRaycastPolys = 256;
constexpr unsigned short kWalkableFlag = 1;
// Nearest-point searches: close first, then far enough that any destination in the studio finds the floor.
constexpr float kNearExtent[3] = {2.f, 4.f, 2.f};
constexpr float kFarExtent[3] = {100.f, 50.f, 100.f};
// Detour slows down towards the goal without ever quite reaching it; this close counts as there.
constexpr float kArrivedDistance = 0.05f;
// Avoidance reads the mesh's edge as a wall and creeps towards goals beside it, and keeping apart from people
// standing near the goal holds a walker short of it, so the last straight stretch is walked without either
// (the crowd still keeps people from overlapping).
constexpr float kFinalApproach = 2.f;
// The crowd walks at its own fixed pace whatever the frame rate, and people are drawn between its last two
// steps. Long frames (time scale boosts, hitches) take several steps, up to a limit: past it the walk slows
// down rather than stalling the frame.
constexpr float kCrowdStep = 1.f / 20.f;
constexpr int kMaxStepsPerFrame = 10;
constexpr float kFacingSpeed = 0.1f;
// Two people whose paths pass closer than this many times their radii together steer round each other.
constexpr float kMeetingMargin = 1.5f;
// A game move of the object smaller than this is float noise from the write-back.
constexpr float kMovedByGame = 1e-3f;
// Someone standing steps aside when a walker would pass closer than this many times their radii together,
// within this far ahead of it, and at this share of its own speed.
constexpr float kMakeWayMargin = 1.2f;
constexpr float kMakeWayAhead = 1.5f;
constexpr float kMakeWaySpeed = 0.5f;
constexpr float kMakeWayHeldUp = 0.5f;  // a walker going at less than this share of the pace it wants
// Two walkers whose ways point less alike than this (the cosine), this close (times their radii together),
// are face to face; the one that gives way does so for this many crowd steps.
constexpr float kFacing = -0.3f;
constexpr float kYieldReach = 1.6f;
constexpr int kYieldSteps = 10;
// A walker that has got less than this far in this many crowd steps is stuck (a knot in a doorway, someone who
// would not step aside); it then pushes on through the people in its way, shoving them rather than being
// shoved, until it is this far on or the time runs out.
constexpr float kHeldProgress = 0.3f;
constexpr int kHeldUpSteps = 30;
constexpr float kPushedThrough = 1.f;
constexpr int kPushSteps = 60;
constexpr float kPushingRange = 0.01f;  // sees nobody round it, so nobody pushes it back
// Detour's grid hands back at most this many people round an agent; past it, whom it finds depends on who
// else is near.
constexpr int kGridQueryLimit = 32;
// Distances are compared with Detour's own to this slack, so that a rounding apart never counts as far.
constexpr float kNearSlack = 1.001f;
// The height that marks a stand-in for the walls round an agent; no floor is this far down.
constexpr float kStandInHeight = -1e9f;
constexpr float kStandInLead = 0.9f;  // of the distance Detour lets an agent go from its walls' centre
constexpr const char* kNoFloor = "Navigation: no NavFloor in the scene, so no navmesh; agents will stand still";

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Recast's own complaints go to the host log.
class BuildContext : public rcContext {
public:
    explicit BuildContext(const Log& log) : rcContext(true), log_(log) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category >= RC_LOG_WARNING)
            log_.Write("Navigation: Recast: " + std::string(msg, static_cast<std::size_t>(len)));
    }

private:
    const Log& log_;
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float Yaw(const GameObject& o) {
    const glm::vec3 f = o.Rotation() * glm::vec3(0.f, 0.f, 1.f);
    return std::atan2(f.x, f.z);
}

// The four corners of a yawed rectangle, counter-clockwise seen from above.
void Corners(const glm::vec3& c, float halfX, float halfZ, float yaw, float out[12]) {
    const float cs = std::cos(yaw), sn = std::sin(yaw);
    const float local[4][2] = {{-halfX, -halfZ}, {-halfX, halfZ}, {halfX, halfZ}, {halfX, -halfZ}};
    for (int i = 0; i < 4; ++i) {
        out[i * 3 + 0] = c.x + cs * local[i][0] + sn * local[i][1];
        out[i * 3 + 1] = c.y;
        out[i * 3 + 2] = c.z - sn * local[i][0] + cs * local[i][1];
    }
}

float Clamped(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Where an obstacle cuts the floors: its four corners, and the heights between which it cuts.
struct ObstacleCut {
    float corners[12];
    float low, high;
};

constexpr const char* kNoWalkableArea = "no walkable area";

rcConfig ConfigFor(float bmin[3], float bmax[3]) {
    rcConfig cfg{};
    cfg.cs = kCellSize;
    const double area = double(bmax[0] - bmin[0] + 4 * kCellSize) * double(bmax[2] - bmin[2] + 4 * kCellSize);
    if (area / (double(cfg.cs) * cfg.cs) > kMaxCells) cfg.cs = static_cast<float>(std::sqrt(area / kMaxCells));
    cfg.ch = kCellHeight;
    for (int i : {0, 2}) {
        bmin[i] -= 2 * cfg.cs;
        bmax[i] += 2 * cfg.cs;
    }
    bmin[1] -= 1.f;
    bmax[1] += kWalkerHeight + 1.f;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    cfg.walkableSlopeAngle = 45.f;
    cfg.walkableHeight = static_cast<int>(std::ceil(kWalkerHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(kWalkerClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(kWalkerRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

std::vector<ObstacleCut> CutsOf(const Scene& scene, const rcConfig& cfg, const Log& log) {
    std::vector<ObstacleCut> cuts;
    for (const NavObstacle* obstacle : scene.FindComponents<NavObstacle>()) {
        if (!obstacle->IsActiveAndEnabled()) continue;
        const GameObject& o = *obstacle->gameObject();
        const glm::vec3 c = o.Position();
        const glm::vec3 half = glm::abs(obstacle->size) * 0.5f;
        if (!Finite(c) || !Finite(half)) {
            log.Write("Navigation: the NavObstacle on " + o.Path() + " has no usable size or position; skipped");
            continue;
        }
        ObstacleCut cut{};
        Corners(c, half.x, half.z, Yaw(o), cut.corners);
        // Cuts floors within its height and those it hangs less than a person's height above.
        // Two cells of slack above: a floor's surface sits up to a cell over its true height.
        cut.low = c.y - half.y - kWalkerHeight;
        cut.high = c.y + half.y + 2.f * cfg.ch;
        cuts.push_back(cut);
    }
    return cuts;
}

// Detour's data of the floors less the cuts, by Recast's steps; the step that failed, or null.
const char* BuildDetourData(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts,
                            const std::vector<int>& tris, const std::vector<ObstacleCut>& cuts, unsigned char*& data,
                            int& dataSize) {
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return "heightfield";
    // Floors are walkable by definition, whatever a rounding of their normal says.
    const std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
        return "rasterising floors";
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return "compact heightfield";
    solid.reset();
    // Obstacles are cut out before erosion, so that people keep their radius from them as from floor edges.
    for (const ObstacleCut& cut : cuts) rcMarkConvexPolyArea(&ctx, cut.corners, 4, cut.low, cut.high, RC_NULL_AREA, *chf);

    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return "eroding";
    if (!rcBuildDistanceField(&ctx, *chf)) return "distance field";
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return "regions";
    ContoursPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return "contours";
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return "polygons";
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return "detail mesh";
    if (pmesh->npolys == 0) return kNoWalkableArea;
    // Detour's default filter walks only polygons with a flag set.
    for (int i = 0; i < pmesh->npolys; ++i)
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkableFlag;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = kWalkerHeight;
    params.walkableRadius = kWalkerRadius;
    params.walkableClimb = kWalkerClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return "Detour data";
    return nullptr;
}

unsigned char FlagsOf(bool avoid, bool keepApart, bool shortcut) {
    unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    if (keepApart) flags |= DT_CROWD_SEPARATION;
    if (shortcut) flags |= DT_CROWD_OPTIMIZE_VIS;
    if (avoid) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    return flags;
}

dtCrowdAgentParams ParamsOf(NavMeshAgent& agent, bool avoid, bool keepApart, bool shortcut, bool pushing) {
    dtCrowdAgentParams p{};
    p.radius = Clamped(agent.radius, 0.05f, kMaxAgentRadius, kWalkerRadius);
    p.height = Clamped(agent.height, 0.1f, 100.f, kWalkerHeight);
    p.maxAcceleration = Clamped(agent.acceleration, 0.f, 1000.f, 8.f);
    p.maxSpeed = Clamped(agent.speed, 0.f, 100.f, 2.5f);
    // Walls and people this far round an agent are what it steers by; furniture makes the walls near it many.
    p.collisionQueryRange = pushing ? kPushingRange : p.radius * kLookAround;
    p.pathOptimizationRange = p.radius * 30.f;
    p.updateFlags = FlagsOf(avoid, keepApart, shortcut);
    p.separationWeight = 2.f;
    p.userData = &agent;
    return p;
}

bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.updateFlags == b.updateFlags &&
           a.collisionQueryRange == b.collisionQueryRange;
}

glm::vec3 Vec(const float* v) { return {v[0], v[1], v[2]}; }

bool Zero(const float* v) { return v[0] == 0.f && v[1] == 0.f && v[2] == 0.f; }

// Measured over the ground: Detour's heights wobble by a cell, which must not read as distance left.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);  // studio distances: no need for hypot's care with huge values
}

float PolylineLength(glm::vec3 from, const float* points, int count) {
    float length = 0.f;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 p = Vec(points + i * 3);
        length += FlatDistance(from, p);
        from = p;
    }
    return length;
}

} // namespace

void Navigation::FreeMesh::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void Navigation::FreeQuery::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void Navigation::FreeCrowd::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

bool Navigation::FloorArea::Contains(float x, float z, float slack) const {
    const float dx = x - centre.x, dz = z - centre.z;
    const float lx = cosYaw * dx - sinYaw * dz, lz = sinYaw * dx + cosYaw * dz;
    return std::abs(lx) <= halfX + slack && std::abs(lz) <= halfZ + slack;
}

Navigation::Navigation() : crowdLimit_(kMaxAgents) {}

void Navigation::SetCrowdLimit(int limit) { crowdLimit_ = std::clamp(limit, 1, kMaxAgents); }

Navigation::~Navigation() {
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->registered_ = false;
    }
}

void Navigation::SetDetourLookupsTabled(bool tabled) {
    tabled_ = tabled;
    if (!tabled) lookups_.reset();
    else if (query_ && !lookups_) lookups_ = NavMeshLookups::For(*query_);
}

std::uint64_t Navigation::DetourLookupsAnswered() const { return lookups_ ? lookups_->Answered() : 0; }

void Navigation::Reset() {
    ++crowdStamp_;
    lookups_.reset();
    crowd_.reset();
    slots_ = nullptr;
    query_.reset();
    mesh_.reset();
    floors_.clear();
    polygons_ = 0;
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->stranded_ = false;
        a->waitingForSlot_ = false;
        a->makingWay_ = false;
        a->yieldSteps_ = 0;
        a->heldSteps_ = a->pushSteps_ = 0;
        a->written_ = false;
    }
}

bool Navigation::Build(const Scene& scene) {
    Reset();
    log_ = &scene.GetHost().log;
    const Log& log = *log_;

    std::vector<float> verts;
    std::vector<int> tris;
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    GatherFloors(scene, verts, tris, bmin, bmax);
    if (floors_.empty()) {
        // A scene without people has nothing to say about walking; the first agent hears of it instead.
        noMeshReported_ = !scene.FindComponents<NavMeshAgent>().empty();
        if (noMeshReported_) log.Write(kNoFloor);
        return false;
    }
    const rcConfig cfg = ConfigFor(bmin, bmax);
    cellSize_ = cfg.cs;
    const std::vector<ObstacleCut> cuts = CutsOf(scene, cfg, log);

    noMeshReported_ = true;
    auto fail = [&](const char* step) {
        log.Write(std::string("Navigation: could not build the navmesh (") + step + "); agents will stand still");
        Reset();
        return false;
    };

    // Everything the mesh is made from, so that a mesh kept from an earlier start is used only when it
    // would come out the same.
    NavMeshKey key;
    key.Add(verts);
    key.Add(tris);
    key.Add(&cfg, sizeof cfg);
    key.Add(cuts);
    const float walker[4] = {kWalkerHeight, kWalkerRadius, kWalkerClimb, static_cast<float>(kWalkableFlag)};
    key.Add(walker, sizeof walker);
    const NavMeshCache cache(cacheFolder_);

    unsigned char* data = nullptr;
    int dataSize = 0;
    bool kept = false;
    if (auto bytes = cache.Load(key.Value())) {
        data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes->size()), DT_ALLOC_PERM));
        if (data) {
            std::copy(bytes->begin(), bytes->end(), data);
            dataSize = static_cast<int>(bytes->size());
            kept = true;
        }
    }
    if (!kept) {
        BuildContext ctx(log);
        if (const char* step = BuildDetourData(ctx, cfg, verts, tris, cuts, data, dataSize)) {
            if (step != kNoWalkableArea) return fail(step);
            log.Write("Navigation: the floors leave no walkable area once obstacles and edges are cut; "
                      "agents will stand still");
            Reset();
            return false;
        }
        if (!cacheFolder_.empty() && !cache.Store(key.Value(), data, static_cast<std::size_t>(dataSize)))
            log.Write("Navigation: cannot keep the navmesh in " + cache.PathOf(key.Value()) + "; it is built at every start");
    }
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("Detour mesh");
    }
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) return fail("Detour query");
    if (tabled_) lookups_ = NavMeshLookups::For(*query_);
    crowd_ = MakeCrowd(std::min(kFirstCrowdSize, crowdLimit_));
    if (!crowd_) return fail("crowd");
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh_).getTile(0);
    polygons_ = tile && tile->header ? tile->header->polyCount : 0;

    log.Write("Navigation: navmesh of " + std::to_string(polygons_) + " polygons (floors: " +
              std::to_string(floors_.size()) + ", obstacles: " + std::to_string(cuts.size()) + ")" +
              (kept ? ", kept from an earlier start" : ""));

    for (NavMeshAgent* a : agents_)
        if (a->on_ && a->IsActiveAndEnabled()) Join(*a);
    return true;
}

void Navigation::GatherFloors(const Scene& scene, std::vector<float>& verts, std::vector<int>& tris, float bmin[3],
                              float bmax[3]) {
    // Two upward-facing triangles each.
    for (const NavFloor* floor : scene.FindComponents<NavFloor>()) {
        if (!floor->IsActiveAndEnabled()) continue;
        const GameObject& o = *floor->gameObject();
        const glm::vec3 c = o.Position();
        const float halfX = std::abs(floor->size.x) * 0.5f, halfZ = std::abs(floor->size.z) * 0.5f;
        if (!Finite(c) || !std::isfinite(halfX) || !std::isfinite(halfZ) || halfX <= 0.f || halfZ <= 0.f) {
            log_->Write("Navigation: the NavFloor on " + o.Path() + " has no usable size or position; skipped");
            continue;
        }
        const float yaw = Yaw(o);
        floors_.push_back({c, halfX, halfZ, std::cos(yaw), std::sin(yaw)});
        float corners[12];
        Corners(c, halfX, halfZ, yaw, corners);
        const int base = static_cast<int>(verts.size() / 3);
        verts.insert(verts.end(), corners, corners + 12);
        for (int i : {0, 1, 2, 0, 2, 3}) tris.push_back(base + i);
        if (floors_.size() == 1) {
            rcVcopy(bmin, corners);
            rcVcopy(bmax, corners);
        }
        for (int i = 0; i < 4; ++i) {
            rcVmin(bmin, corners + i * 3);
            rcVmax(bmax, corners + i * 3);
        }
    }
}

std::unique_ptr<dtCrowd, Navigation::FreeCrowd> Navigation::MakeCrowd(int capacity) {
    std::unique_ptr<dtCrowd, FreeCrowd> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, kMaxAgentRadius, mesh_.get())) return nullptr;
    // Fewer velocity samples than Detour's default: avoidance looks the same in a crowd of hundreds for less.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    crowdCapacity_ = capacity;
    slots_ = crowd->getEditableAgent(0);
    before_.assign(static_cast<std::size_t>(capacity), {});
    after_.assign(static_cast<std::size_t>(capacity), {});
    bySlot_.assign(static_cast<std::size_t>(capacity), nullptr);
    return crowd;
}

bool Navigation::GrowCrowd() {
    if (!crowd_ || crowdCapacity_ >= crowdLimit_) return false;
    ++crowdStamp_;
    auto old = std::move(crowd_);
    const int oldCapacity = crowdCapacity_;
    crowd_ = MakeCrowd(std::min(oldCapacity * 2, crowdLimit_));
    if (!crowd_) {
        crowd_ = std::move(old);
        crowdCapacity_ = oldCapacity;
        return false;
    }
    // Everyone walks on from where they are, along the path they had, at the speed they had.
    for (int i = 0; i < oldCapacity; ++i) {
        const dtCrowdAgent* from = old->getAgent(i);
        if (!from || !from->active) continue;
        auto* agent = static_cast<NavMeshAgent*>(from->params.userData);
        const int index = crowd_->addAgent(from->npos, &from->params);
        agent->crowdIndex_ = index;
        agent->wallsKnown_ = agent->wallsGathered_ = false;
        agent->still_ = false;
        agent->paramsKnown_ = agent->stepFromCrowd_ = false;
        if (index < 0) continue;  // cannot happen: the new crowd is larger
        dtCrowdAgent* to = crowd_->getEditableAgent(index);
        if (from->corridor.getPathCount() > 0) {
            to->corridor.reset(from->corridor.getFirstPoly(), from->corridor.getPos());
            to->corridor.setCorridor(from->corridor.getTarget(), from->corridor.getPath(),
                                     from->corridor.getPathCount());
        }
        to->state = from->state;
        to->partial = from->partial;
        to->topologyOptTime = from->topologyOptTime;
        to->desiredSpeed = from->desiredSpeed;
        dtVcopy(to->npos, from->npos);
        dtVcopy(to->dvel, from->dvel);
        dtVcopy(to->nvel, from->nvel);
        dtVcopy(to->vel, from->vel);
        to->targetReplan = from->targetReplan;
        to->targetReplanTime = from->targetReplanTime;
        const bool queued = from->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                            from->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
        if (queued || from->targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
            // The old crowd's path queue goes with it: ask again.
            crowd_->requestMoveTarget(index, from->targetRef, from->targetPos);
        } else {
            to->targetState = from->targetState;
            to->targetRef = from->targetRef;
            dtVcopy(to->targetPos, from->targetPos);
        }
    }
    return true;
}

int Navigation::AgentCount() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a->crowdIndex_ >= 0; }));
}

bool Navigation::Nearest(const glm::vec3& p, unsigned int& ref, glm::vec3& out) const {
    if (!query_ || !Finite(p)) return false;
    const dtQueryFilter filter;
    float pt[3] = {p.x, p.y, p.z}, nearest[3];
    dtPolyRef found = 0;
    for (const float* extent : {kNearExtent, kFarExtent}) {
        if (dtStatusSucceed(query_->findNearestPoly(pt, extent, &filter, &found, nearest)) && found) {
            ref = found;
            out = {nearest[0], FloorY(nearest[0], nearest[2], nearest[1]), nearest[2]};
            return true;
        }
    }
    return false;
}

float Navigation::FloorY(float x, float z, float y) const {
    float best = y, bestGap = 2.f * kCellHeight + 0.01f;
    for (const FloorArea& f : floors_) {
        const float gap = std::abs(f.centre.y - y);
        if (gap < bestGap && f.Contains(x, z, cellSize_)) {
            best = f.centre.y;
            bestGap = gap;
        }
    }
    return best;
}

std::optional<glm::vec3> Navigation::NearestPoint(const glm::vec3& p) const {
    unsigned int ref = 0;
    glm::vec3 out;
    if (!Nearest(p, ref, out)) return std::nullopt;
    return out;
}

std::optional<glm::vec3> Navigation::ReachableAlong(const glm::vec3& from, const glm::vec3& to, float margin) const {
    unsigned int startRef = 0;
    glm::vec3 start;
    if (!Finite(to) || !Nearest(from, startRef, start)) return std::nullopt;
    const dtQueryFilter filter;
    const float s[3] = {start.x, start.y, start.z}, e[3] = {to.x, start.y, to.z};
    float t = 0.f, normal[3];
    dtPolyRef polys[kMaxRaycastPolys];
    int count = 0;
    if (dtStatusFailed(query_->raycast(startRef, s, e, &filter, &t, normal, polys, &count, kMaxRaycastPolys)))
        return start;
    const glm::vec3 way(to.x - start.x, 0.f, to.z - start.z);
    const float length = std::sqrt(way.x * way.x + way.z * way.z);
    if (t >= 1.f || length <= 0.f) {
        unsigned int ref = 0;
        glm::vec3 on;
        return Nearest(to, ref, on) ? on : start;
    }
    const float reach = std::max(0.f, t * length - std::max(0.f, margin));
    const glm::vec3 end = start + way * (reach / length);
    return glm::vec3(end.x, FloorY(end.x, end.z, start.y), end.z);
}

std::vector<glm::vec3> Navigation::FindPath(const glm::vec3& from, const glm::vec3& to) const {
    unsigned int startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (!Nearest(from, startRef, start) || !Nearest(to, endRef, end)) return {};
    const dtQueryFilter filter;
    float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, s, e, &filter, polys.data(), &count, kMaxPathPolys)) ||
        count == 0)
        return {};
    // A partial path ends at the reachable point nearest to the goal.
    if (polys[count - 1] != endRef) query_->closestPointOnPoly(polys[count - 1], e, e, nullptr);
    std::vector<float> corners(kMaxCorners * 3);
    int n = 0;
    query_->findStraightPath(s, e, polys.data(), count, corners.data(), nullptr, nullptr, &n, kMaxCorners);
    std::vector<glm::vec3> path;
    for (int i = 0; i < n; ++i) {
        const float* c = &corners[i * 3];
        path.push_back({c[0], FloorY(c[0], c[2], c[1]), c[2]});
    }
    return path;
}

void Navigation::Attach(NavMeshAgent& agent) {
    if (!agent.registered_) {
        agent.registered_ = true;
        agents_.push_back(&agent);
    }
    if (!crowd_ && !noMeshReported_ && log_) {
        log_->Write(kNoFloor);
        noMeshReported_ = true;
    }
    if (agent.on_ && agent.IsActiveAndEnabled() && agent.crowdIndex_ < 0) Join(agent);
}

void Navigation::Detach(NavMeshAgent& agent) {
    Leave(agent);
    agent.registered_ = false;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void Navigation::Write(NavMeshAgent& agent, const glm::vec3& position) {
    // Someone standing still is not written again: the step's own check has seen the object where it was put.
    if (agent.written_ && position == agent.writtenPosition_) return;
    GameObject& o = *agent.gameObject();
    o.SetPosition(position);
    agent.lastPosition_ = o.Position();
    agent.writtenPosition_ = position;
    agent.written_ = true;
}

void Navigation::Join(NavMeshAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ >= 0) return;
    ++crowdStamp_;
    const glm::vec3 at = agent.gameObject()->Position();
    unsigned int ref = 0;
    glm::vec3 placed;
    agent.lastPosition_ = at;
    if (!Nearest(at, ref, placed)) {
        if (!agent.stranded_ && log_)
            log_->Write("Navigation: the agent on " + agent.gameObject()->Path() + " is nowhere near the navmesh");
        agent.stranded_ = true;
        return;
    }
    const dtCrowdAgentParams params = ParamsOf(agent, false, true, true, false);
    const float pos[3] = {placed.x, placed.y, placed.z};
    int index = crowd_->addAgent(pos, &params);
    if (index < 0 && GrowCrowd()) index = crowd_->addAgent(pos, &params);
    if (index < 0) {
        if (!agent.stranded_ && log_)
            log_->Write("Navigation: the crowd is full; the agent on " + agent.gameObject()->Path() +
                        " waits for a place");
        agent.stranded_ = true;
        agent.waitingForSlot_ = true;
        return;
    }
    agent.stranded_ = false;
    agent.waitingForSlot_ = false;
    agent.crowdIndex_ = index;
    agent.wallsKnown_ = agent.wallsGathered_ = false;
    agent.still_ = false;
    agent.paramsKnown_ = agent.stepFromCrowd_ = false;
    agent.stepFrom_ = agent.stepTo_ = placed;
    Write(agent, placed);
    if (agent.hasDestination_ && !agent.arrived_) RequestMove(agent);
}

void Navigation::Leave(NavMeshAgent& agent) {
    agent.written_ = false;
    agent.makingWay_ = false;
    agent.yieldSteps_ = 0;
    agent.heldSteps_ = agent.pushSteps_ = 0;
    // Someone switched off is left out again every frame; only a real leaving changes the others' answers.
    if (crowd_ && agent.crowdIndex_ >= 0) {
        ++crowdStamp_;
        crowd_->removeAgent(agent.crowdIndex_);
        slotFreed_ = true;
    }
    agent.crowdIndex_ = -1;
}

void Navigation::RequestMove(NavMeshAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    ++crowdStamp_;
    agent.makingWay_ = false;
    agent.yieldSteps_ = 0;
    unsigned int ref = 0;
    glm::vec3 target;
    if (!Nearest(agent.destination_, ref, target)) {
        agent.arrived_ = true;  // nowhere to go
        return;
    }
    agent.destination_ = target;
    const float pos[3] = {target.x, target.y, target.z};
    if (!crowd_->requestMoveTarget(agent.crowdIndex_, ref, pos)) agent.arrived_ = true;
}

float Navigation::RemainingDistance(const NavMeshAgent& agent) const {
    if (!crowd_) return 0.f;
    if (agent.crowdIndex_ < 0) {
        // Its first frame is still to come: as the crow flies, so that nobody takes it for arrived.
        return agent.registered_ ? 0.f : FlatDistance(agent.gameObject()->Position(), agent.destination_);
    }
    // People ask several times a frame; the answer only changes with the crowd.
    if (agent.remainingStamp_ != crowdStamp_) {
        agent.remaining_ = WalkedDistanceLeft(agent);
        agent.remainingStamp_ = crowdStamp_;
    }
    return agent.remaining_;
}

float Navigation::WalkedDistanceLeft(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = Slot(agent.crowdIndex_);
    const glm::vec3 pos = Vec(ag->npos);
    switch (ag->targetState) {
    case DT_CROWDAGENT_TARGET_VALID: {
        // Along the crowd's next corners, then as the crow flies: exact on the last stretches, where it
        // matters, and never more than the path.
        const float length = PolylineLength(pos, ag->cornerVerts, ag->ncorners);
        if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return length;
        const glm::vec3 last = ag->ncorners > 0 ? Vec(ag->cornerVerts + (ag->ncorners - 1) * 3) : pos;
        return length + FlatDistance(last, Vec(ag->corridor.getTarget()));
    }
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        return FlatDistance(pos, Vec(ag->targetPos));
    case DT_CROWDAGENT_TARGET_VELOCITY:
        return agent.yieldSteps_ > 0 ? FlatDistance(pos, agent.destination_) : 0.f;
    default:
        return 0.f;
    }
}

// Detour drops corners closer than a centimetre, so someone sent to where they stand has none left: that
// counts as there too, or they would stay on the move and be pushed about by passers-by.
bool Navigation::AtPathsEnd(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0) return FlatDistance(Vec(ag.npos), Vec(ag.corridor.getTarget())) < kArrivedDistance;
    return (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) &&
           PolylineLength(Vec(ag.npos), ag.cornerVerts, ag.ncorners) < kArrivedDistance;
}

// Someone standing in a walker's way steps off its line (and a little ahead, out of a doorway) for as long
// as the walker needs through, then stands where it got to.
void Navigation::MakeWay(NavMeshAgent& agent, const dtCrowdAgent& ag) {
    float vx = 0.f, vz = 0.f;
    for (int j = 0; j < ag.nneis; ++j) {
        const dtCrowdAgent* other = Slot(ag.neis[j].idx);
        if (!other || !other->active || other->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        const float speed = std::sqrt(other->dvel[0] * other->dvel[0] + other->dvel[2] * other->dvel[2]);
        if (speed < kFacingSpeed) continue;
        // A walker that keeps its pace is getting round by itself.
        const float pace = std::sqrt(other->vel[0] * other->vel[0] + other->vel[2] * other->vel[2]);
        if (pace > speed * kMakeWayHeldUp) continue;
        const float dx = other->dvel[0] / speed, dz = other->dvel[2] / speed;
        const float px = ag.npos[0] - other->npos[0], pz = ag.npos[2] - other->npos[2];
        const float ahead = px * dx + pz * dz;
        const float across = px * dz - pz * dx;  // along the walker's right hand (dz, -dx)
        const float reach = (ag.params.radius + other->params.radius) * kMakeWayMargin;
        if (ahead <= 0.f || ahead > kMakeWayAhead || std::abs(across) >= reach) continue;
        const float side = across >= 0.f ? 1.f : -1.f;
        vx += side * dz + 0.4f * dx;
        vz += -side * dx + 0.4f * dz;
    }
    const float length = std::sqrt(vx * vx + vz * vz);
    if (length > 1e-4f) {
        const float speed = ag.params.maxSpeed * kMakeWaySpeed / length;
        const float vel[3] = {vx * speed, 0.f, vz * speed};
        crowd_->requestMoveVelocity(agent.crowdIndex_, vel);
        agent.makingWay_ = true;
    } else if (agent.makingWay_) {
        crowd_->resetMoveTarget(agent.crowdIndex_);
        agent.makingWay_ = false;
    }
}

// Two walkers held up face to face (in a doorway, mostly) would push at each other for good: the one later in
// the crowd steps back and aside for a moment, then walks on along a new path.
void Navigation::Yield(NavMeshAgent& agent, const dtCrowdAgent& ag) {
    if (agent.yieldSteps_ > 0) {
        if (--agent.yieldSteps_ == 0) RequestMove(agent);
        return;
    }
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return;
    const float want = std::sqrt(ag.dvel[0] * ag.dvel[0] + ag.dvel[2] * ag.dvel[2]);
    const float pace = std::sqrt(ag.vel[0] * ag.vel[0] + ag.vel[2] * ag.vel[2]);
    if (want < kFacingSpeed || pace > want * kMakeWayHeldUp) return;
    const float dx = ag.dvel[0] / want, dz = ag.dvel[2] / want;
    for (int j = 0; j < ag.nneis; ++j) {
        if (ag.neis[j].idx > agent.crowdIndex_) continue;  // the earlier of the two keeps going
        const dtCrowdAgent* other = Slot(ag.neis[j].idx);
        if (!other || !other->active || other->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        const float otherWant = std::sqrt(other->dvel[0] * other->dvel[0] + other->dvel[2] * other->dvel[2]);
        const float otherPace = std::sqrt(other->vel[0] * other->vel[0] + other->vel[2] * other->vel[2]);
        if (otherWant < kFacingSpeed || otherPace > otherWant * kMakeWayHeldUp) continue;
        if ((other->dvel[0] * dx + other->dvel[2] * dz) / otherWant > kFacing) continue;
        const float px = other->npos[0] - ag.npos[0], pz = other->npos[2] - ag.npos[2];
        const float reach = (ag.params.radius + other->params.radius) * kYieldReach;
        if (px * px + pz * pz > reach * reach) continue;
        const float away = px * dz - pz * dx >= 0.f ? -1.f : 1.f;  // to the side the other is not on
        float vx = away * dz - 0.5f * dx, vz = -away * dx - 0.5f * dz;
        const float scale = ag.params.maxSpeed * kMakeWaySpeed / std::sqrt(vx * vx + vz * vz);
        const float vel[3] = {vx * scale, 0.f, vz * scale};
        crowd_->requestMoveVelocity(agent.crowdIndex_, vel);
        agent.yieldSteps_ = kYieldSteps;
        return;
    }
}

bool Navigation::PushesThrough(NavMeshAgent& agent, const dtCrowdAgent& ag, bool standing) {
    const glm::vec3 at = Vec(ag.npos);
    if (standing || ag.targetState != DT_CROWDAGENT_TARGET_VALID) {
        agent.heldSteps_ = agent.pushSteps_ = 0;
        agent.heldAt_ = at;
        return false;
    }
    if (agent.pushSteps_ > 0) {
        if (--agent.pushSteps_ > 0 && FlatDistance(at, agent.heldAt_) < kPushedThrough) return true;
        agent.pushSteps_ = 0;
        agent.heldSteps_ = 0;
        agent.heldAt_ = at;
        return false;
    }
    if (FlatDistance(at, agent.heldAt_) >= kHeldProgress) {
        agent.heldSteps_ = 0;
        agent.heldAt_ = at;
    } else if (++agent.heldSteps_ >= kHeldUpSteps) {
        agent.pushSteps_ = kPushSteps;
        agent.heldAt_ = at;
        return true;
    }
    return false;
}

// Would the agent, walking as it wants, come close to one of its neighbours (as of the last step) within
// avoidance's look-ahead? Passing at a distance or walking along together needs no steering.
bool Navigation::MayMeetSomeone(const dtCrowdAgent& ag) const {
    const float horizon = crowd_->getObstacleAvoidanceParams(ag.params.obstacleAvoidanceType)->horizTime;
    for (int j = 0; j < ag.nneis; ++j) {
        const dtCrowdAgent* other = Slot(ag.neis[j].idx);
        if (!other || !other->active) continue;
        const float reach = (ag.params.radius + other->params.radius) * kMeetingMargin;
        const float px = other->npos[0] - ag.npos[0], pz = other->npos[2] - ag.npos[2];
        const float vx = ag.dvel[0] - other->vel[0], vz = ag.dvel[2] - other->vel[2];
        const float closing = vx * vx + vz * vz;
        const float t = closing > 1e-6f ? std::clamp((px * vx + pz * vz) / closing, 0.f, horizon) : 0.f;
        const float cx = px - vx * t, cz = pz - vz * t;
        if (cx * cx + cz * cz < reach * reach) return true;
    }
    return false;
}

Navigation::StandingState Navigation::StandingStateOf(const dtCrowdAgent& ag) {
    StandingState s{};
    std::size_t n = 0;
    auto put = [&](const float* v, int count) {
        for (int i = 0; i < count; ++i) s[n++] = std::bit_cast<std::uint32_t>(v[i]);
    };
    put(ag.npos, 3);
    put(ag.vel, 3);
    put(ag.dvel, 3);
    put(ag.nvel, 3);
    put(ag.corridor.getPos(), 3);
    put(ag.boundary.getCenter(), 3);
    const float params[3] = {ag.params.radius, ag.params.height, ag.params.collisionQueryRange};
    put(params, 3);
    s[n++] = ag.corridor.getFirstPoly();
    s[n++] = static_cast<std::uint32_t>(ag.corridor.getPathCount());
    s[n++] = static_cast<std::uint32_t>(ag.boundary.getSegmentCount());
    s[n++] = ag.state | ag.targetState << 8 | ag.params.obstacleAvoidanceType << 16 | ag.params.queryFilterType << 24;
    s[n++] = ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE;
    return s;
}

bool Navigation::Standing(const dtCrowdAgent& ag) {
    return ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_NONE && Zero(ag.vel) &&
           Zero(ag.dvel) && Zero(ag.nvel) && !(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE);
}

// Detour's update leaves someone standing exactly where it is when everyone within either one's reach, and
// everyone it last counted as a neighbour, stands still too and nobody touches it: nobody steers it, pushes
// it or comes into its neighbours. Those are left out of the update (in a state its loops skip) and stay in
// its grid, so that walkers see and steer round them just the same.
void Navigation::SetAside() {
    members_.clear();
    bool any = false;
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        dtCrowdAgent* ag = Slot(a->crowdIndex_);
        const bool standing = Standing(*ag);
        a->setAside_ = false;
        if (standing) {
            const std::size_t slot = static_cast<std::size_t>(a->crowdIndex_);
            before_[slot] = StandingStateOf(*ag);
            // Nothing of it changed by the last update, nor since.
            a->setAside_ = !stillStepped_ && a->still_ && before_[slot] == after_[slot];
            any = any || a->setAside_;
        }
        members_.push_back({a, ag, standing});
    }
    if (any) KeepOnlyTheUntouched();
    for (const Member& m : members_)
        if (m.agent->setAside_) m.ag->state = DT_CROWDAGENT_STATE_OFFMESH;
}

void Navigation::KeepOnlyTheUntouched() {
    standsBy_.clear();
    // Only the members' slots are filled, and emptied again on the way out: the crowd's room is far larger.
    for (const Member& m : members_) bySlot_[static_cast<std::size_t>(m.agent->crowdIndex_)] = m.agent;
    // In a small crowd Detour's grid finds everyone near, whoever else is about.
    const bool gridMayFill = members_.size() > static_cast<std::size_t>(kGridQueryLimit);
    const float cell = crowd_->getGrid()->getCellSize();
    for (const Member& m : members_) {
        if (!m.agent->setAside_) continue;
        const dtCrowdAgent& ag = *m.ag;
        const float window = ag.params.collisionQueryRange + 2.f * cell + kMaxAgentRadius;
        int inGrid = 1;
        bool untouched = true;
        for (const Member& o : members_) {
            if (&o == &m) continue;
            const dtCrowdAgent& other = *o.ag;
            const float dx = other.npos[0] - ag.npos[0], dz = other.npos[2] - ag.npos[2];
            if (gridMayFill && std::abs(dx) <= window && std::abs(dz) <= window) ++inGrid;
            const float reach = std::max(ag.params.collisionQueryRange, other.params.collisionQueryRange);
            const float touch = ag.params.radius + other.params.radius;
            const float d2 = dx * dx + dz * dz;
            if (d2 > reach * reach * kNearSlack) continue;
            if (!o.agent->setAside_ || d2 <= touch * touch * kNearSlack) {
                untouched = false;
                break;
            }
            standsBy_.emplace_back(m.agent, o.agent);
        }
        // Whoever it counted last must still be there, standing: its neighbours then stay as they are.
        for (int j = 0; j < ag.nneis && untouched; ++j) {
            NavMeshAgent* b = bySlot_[static_cast<std::size_t>(ag.neis[j].idx)];
            if (!b || !b->setAside_) untouched = false;
            else standsBy_.emplace_back(m.agent, b);
        }
        if (!untouched || inGrid > kGridQueryLimit) m.agent->setAside_ = false;
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [a, b] : standsBy_) {
            if (a->setAside_ && !b->setAside_) {
                a->setAside_ = false;
                changed = true;
            }
        }
    }
    for (const Member& m : members_) bySlot_[static_cast<std::size_t>(m.agent->crowdIndex_)] = nullptr;
}

// Detour times every walking agent's wait for a new path, standing or not, and serves the longest waits
// first: the time goes on for those set aside, added step by step as Detour adds it.
void Navigation::TakeBack() {
    for (const Member& m : members_) {
        if (!m.agent->setAside_) continue;
        m.ag->state = DT_CROWDAGENT_STATE_WALKING;
        m.ag->targetReplanTime += kCrowdStep;
    }
}

// After Detour's update: who stood through it with nothing of theirs changed.
void Navigation::NoteStill() {
    for (const Member& m : members_) {
        NavMeshAgent& a = *m.agent;
        const std::size_t slot = static_cast<std::size_t>(a.crowdIndex_);
        if (a.setAside_) {
            a.still_ = true;  // Detour did not touch it: its state is as it was, the same as after the last update
        } else if (m.standing && Standing(*m.ag)) {
            after_[slot] = StandingStateOf(*m.ag);
            a.still_ = after_[slot] == before_[slot];
        } else {
            a.still_ = false;
        }
        a.setAside_ = false;
    }
}

void Navigation::Step(float dt) {
    if (!crowd_) return;
    for (NavMeshAgent* a : agents_) {
        const bool wanted = a->on_ && a->IsActiveAndEnabled();
        if (!wanted) {
            Leave(*a);
            continue;
        }
        const glm::vec3 now = a->gameObject()->Position();
        const bool moved = std::abs(now.x - a->lastPosition_.x) > kMovedByGame ||
                           std::abs(now.z - a->lastPosition_.z) > kMovedByGame;
        if (a->crowdIndex_ >= 0 && moved) Leave(*a);  // the game put it elsewhere: place it there
        // Whoever waits for a place in a full crowd gets one as soon as someone leaves it.
        if (a->crowdIndex_ < 0 && (!a->stranded_ || moved || (a->waitingForSlot_ && slotFreed_))) Join(*a);
    }
    slotFreed_ = false;

    if (dt > 0.f && std::isfinite(dt)) {
        sinceStep_ = std::min(sinceStep_ + dt, kCrowdStep * kMaxStepsPerFrame);
        while (sinceStep_ >= kCrowdStep) {
            sinceStep_ -= kCrowdStep;
            CrowdStep();
        }
    }

    // Drawn between the crowd's last two steps: smooth at any frame rate, one crowd step behind.
    const float t = std::clamp(sinceStep_ / kCrowdStep, 0.f, 1.f);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const glm::vec3 at = a->stepFrom_ + (a->stepTo_ - a->stepFrom_) * t;
        if (a->written_ && at == a->writtenPosition_) continue;  // standing still: as Write would, without the call
        Write(*a, at);
    }
}

// Detour gathers the walls round each agent again once it has gone a quarter of its look-around (or has
// a new path), and reads them only to steer round others. So they are gathered here at the same places and
// from the same polygons as Detour would, but in full only for a step where the agent steers round someone;
// the others get a stand-in of their own polygon that passes Detour's check. Walks come out the same, for less.
void Navigation::KeepWalls(NavMeshAgent& a, dtCrowdAgent* ag) {
    if (wallsByDetour_ || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
    const float reach = ag->params.collisionQueryRange * 0.25f;  // Detour's own distance to gather again
    const float centre[3] = {a.wallsCentre_.x, a.wallsCentre_.y, a.wallsCentre_.z};
    if (!a.wallsKnown_ || dtVdist2DSqr(ag->npos, centre) > dtSqr(reach)) {
        a.wallsKnown_ = true;
        a.wallsGathered_ = false;
        a.wallsCentre_ = Vec(ag->npos);
        a.wallsPoly_ = ag->corridor.getFirstPoly();
        a.wallsRange_ = ag->params.collisionQueryRange;
    }
    if (ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) {
        if (a.wallsGathered_) return;
        const float at[3] = {a.wallsCentre_.x, a.wallsCentre_.y, a.wallsCentre_.z};
        ag->boundary.update(a.wallsPoly_, at, a.wallsRange_, query_.get(), filter);
        a.wallsGathered_ = true;
    } else if (dtVdist2DSqr(ag->npos, ag->boundary.getCenter()) > dtSqr(reach)) {
        // Marked by its height, which Detour's check (over the ground) does not read. Placed ahead, the way
        // the agent is heading, it passes that check for about twice as far.
        float at[3] = {ag->npos[0], kStandInHeight, ag->npos[2]};
        const float heading = std::sqrt(ag->dvel[0] * ag->dvel[0] + ag->dvel[2] * ag->dvel[2]);
        if (heading > kFacingSpeed) {
            at[0] += ag->dvel[0] / heading * reach * kStandInLead;
            at[2] += ag->dvel[2] / heading * reach * kStandInLead;
        }
        ag->boundary.update(ag->corridor.getFirstPoly(), at, 0.f, query_.get(), filter);
        a.wallsGathered_ = false;
    }
}

// After Detour's update: a new path made Detour gather the walls itself, in full, where the agent stood.
void Navigation::NoteWallsGathered(NavMeshAgent& a, const dtCrowdAgent& ag) {
    const float* c = ag.boundary.getCenter();
    if (wallsByDetour_ || c[1] == kStandInHeight) return;
    if (c[0] == FLT_MAX) {  // dropped, to be gathered at the next look
        a.wallsKnown_ = a.wallsGathered_ = false;
        return;
    }
    if (a.wallsGathered_ && c[0] == a.wallsCentre_.x && c[1] == a.wallsCentre_.y && c[2] == a.wallsCentre_.z) return;
    a.wallsKnown_ = a.wallsGathered_ = true;
    a.wallsCentre_ = Vec(c);
    a.wallsRange_ = ag.params.collisionQueryRange;
}

dtCrowdAgent* Navigation::Slot(int index) const { return slots_ + index; }

// Detour only copies the parameters in: the flags that change from step to step are set in place, and the
// rest made again only when the designer's values or the pushing change.
void Navigation::SetParams(NavMeshAgent& a, dtCrowdAgent& ag, bool avoid, bool keepApart, bool shortcut, bool pushing) {
    const float from[4] = {a.radius, a.height, a.speed, a.acceleration};
    if (a.paramsKnown_ && a.paramsPushing_ == pushing && std::memcmp(from, a.paramsFrom_, sizeof from) == 0) {
        ag.params.updateFlags = FlagsOf(avoid, keepApart, shortcut);
        return;
    }
    const dtCrowdAgentParams params = ParamsOf(a, avoid, keepApart, shortcut, pushing);
    if (!SameParams(params, ag.params)) crowd_->updateAgentParameters(a.crowdIndex_, &params);
    a.paramsKnown_ = true;
    a.paramsPushing_ = pushing;
    std::memcpy(a.paramsFrom_, from, sizeof from);
}

void Navigation::CrowdStep() {
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        a->stepFrom_ = a->stepTo_;
        dtCrowdAgent* ag = Slot(a->crowdIndex_);
        const bool finalApproach = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners == 1 &&
                                   (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) &&
                                   PolylineLength(Vec(ag->npos), ag->cornerVerts, 1) < kFinalApproach;
        // Someone standing keeps their place: only the walkers steer round them. A walker on course to meet
        // nobody follows its path as it is: the walls are in the path already.
        const bool standing = ag->targetState == DT_CROWDAGENT_TARGET_NONE || !a->hasDestination_ || a->arrived_;
        if (standing) MakeWay(*a, *ag);
        else Yield(*a, *ag);
        const bool pushing = PushesThrough(*a, *ag, standing);
        // Looking for a shortcut past the next corner can wait a step: every other step, half the walkers.
        const bool shortcut = ((crowdSteps_ + static_cast<std::uint64_t>(a->crowdIndex_)) & 1u) == 0;
        const bool avoid = !finalApproach && !standing && !pushing && MayMeetSomeone(*ag);
        SetParams(*a, *ag, avoid, !finalApproach && !pushing, shortcut, pushing);
        KeepWalls(*a, ag);
    }

    SetAside();
    crowd_->update(kCrowdStep, nullptr);
    TakeBack();
    NoteStill();
    ++crowdStamp_;
    ++crowdSteps_;

    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = Slot(a->crowdIndex_);
        NoteWallsGathered(*a, *ag);
        if (a->hasDestination_ && !a->arrived_) {
            if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                a->arrived_ = true;
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && AtPathsEnd(*ag)) {
                a->arrived_ = true;
                crowd_->resetMoveTarget(a->crowdIndex_);
                ++crowdStamp_;
            }
        }
        // Most people stand where they stood: their floor is the same too.
        if (!a->stepFromCrowd_ || std::memcmp(a->crowdAt_, ag->npos, sizeof a->crowdAt_) != 0) {
            a->stepTo_ = {ag->npos[0], FloorY(ag->npos[0], ag->npos[2], ag->npos[1]), ag->npos[2]};
            std::memcpy(a->crowdAt_, ag->npos, sizeof a->crowdAt_);
            a->stepFromCrowd_ = true;
        }
        const float vx = ag->vel[0], vz = ag->vel[2];
        if (vx * vx + vz * vz > kFacingSpeed * kFacingSpeed)
            a->gameObject()->SetRotation(glm::angleAxis(std::atan2(vx, vz), glm::vec3(0.f, 1.f, 0.f)));
    }
}

} // namespace engine

#pragma once
// The navigation facility: a Recast navmesh built from the scene's floors and obstacles, and the DetourCrowd
// that walks the agents on it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class Log;
class Scene;
class NavMeshAgent;
class NavMeshLookups;

class Navigation {
public:
    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Builds the mesh from every active floor and obstacle, replacing an earlier one; agents already walking
    // move onto the new mesh. False when nothing is walkable: agents then stand still.
    bool Build(const Scene& scene);
    // Where meshes are kept between starts, by what they are built from; empty (the default): built every time.
    void SetCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }
    // Moves the agents by `dt` scaled seconds and writes their objects' positions and facing.
    void Step(float dt);

    bool HasMesh() const { return crowd_ != nullptr; }
    // The most agents the crowd walks at once (tests); newcomers past it wait for a place.
    void SetCrowdLimit(int limit);
    int PolygonCount() const { return polygons_; }
    // Tests: let Detour gather every agent's walls itself, as it does unaided, to compare walks against.
    void SetWallsGatheredByDetour(bool byDetour) { wallsByDetour_ = byDetour; }
    // Tests: let Detour step people standing still as well, to compare walks against.
    void SetStillAgentsStepped(bool stepped) { stillStepped_ = stepped; }
    // Tests: let Detour look its portals and polygons up itself instead of answering from tables of its own
    // answers about the mesh, to compare walks against.
    void SetDetourLookupsTabled(bool tabled);
    // Detour's calls answered from those tables since the mesh was built (tests).
    std::uint64_t DetourLookupsAnswered() const;
    // Tests: the mesh itself, to ask Detour about it directly.
    const dtNavMesh* DetourMesh() const { return mesh_.get(); }
    // Agents currently walked by the crowd.
    int AgentCount() const;

    // Corners of the straight path between the points nearest to `from` and `to`; empty when there is none.
    std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to) const;
    std::optional<glm::vec3> NearestPoint(const glm::vec3& p) const;
    // Where a straight walk from `from` towards `to` ends: `to` (on the mesh) when nothing is in the way,
    // otherwise `margin` short of the first wall or obstacle it meets. None without a mesh.
    std::optional<glm::vec3> ReachableAlong(const glm::vec3& from, const glm::vec3& to, float margin) const;

private:
    friend class NavMeshAgent;

    struct FloorArea {
        glm::vec3 centre;
        float halfX, halfZ, cosYaw, sinYaw;
        bool Contains(float x, float z, float slack) const;
    };
    struct FreeMesh { void operator()(dtNavMesh* p) const; };
    struct FreeQuery { void operator()(dtNavMeshQuery* p) const; };
    struct FreeCrowd { void operator()(dtCrowd* p) const; };

    // Agents: known from their first frame until destroyed.
    void Attach(NavMeshAgent& agent);
    void Detach(NavMeshAgent& agent);
    // Places an agent that wants to walk on the mesh where its object stands, or takes it off.
    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    void RequestMove(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const;
    float WalkedDistanceLeft(const NavMeshAgent& agent) const;

    void Reset();
    // The active floors as triangles, and their bounds; fills `floors_`.
    void GatherFloors(const Scene& scene, std::vector<float>& verts, std::vector<int>& tris, float bmin[3], float bmax[3]);
    std::unique_ptr<dtCrowd, FreeCrowd> MakeCrowd(int capacity);
    // Moves every agent into a crowd twice the size; false at the limit.
    bool GrowCrowd();
    bool Nearest(const glm::vec3& p, unsigned int& ref, glm::vec3& out) const;
    // Detour's heights sit up to a cell above the floor; the floor's own height is exact.
    float FloorY(float x, float z, float y) const;
    void Write(NavMeshAgent& agent, const glm::vec3& position);
    // One fixed step of the crowd: parameters, Detour's update, arrivals, facing.
    void CrowdStep();
    // The walls round an agent, gathered in full only when it steers round others this step.
    void KeepWalls(NavMeshAgent& agent, dtCrowdAgent* ag);
    // The crowd's slot `index`: Detour keeps its agents in one array for the crowd's life.
    dtCrowdAgent* Slot(int index) const;
    void SetParams(NavMeshAgent& agent, dtCrowdAgent& ag, bool avoid, bool keepApart, bool shortcut, bool pushing);
    void NoteWallsGathered(NavMeshAgent& agent, const dtCrowdAgent& ag);
    static bool AtPathsEnd(const dtCrowdAgent& ag);
    bool MayMeetSomeone(const dtCrowdAgent& ag) const;
    void MakeWay(NavMeshAgent& agent, const dtCrowdAgent& ag);
    void Yield(NavMeshAgent& agent, const dtCrowdAgent& ag);
    // Counts how long a walker has got nowhere; true while it pushes through the people in its way.
    bool PushesThrough(NavMeshAgent& agent, const dtCrowdAgent& ag, bool standing);
    // People standing still with nobody but others standing still round them are left out of Detour's
    // update, which would change nothing for them; they stay in its grid for the walkers to see.
    void SetAside();
    // Of those that may be set aside, takes back anyone near someone who is not, or touching anyone.
    void KeepOnlyTheUntouched();
    void TakeBack();
    // No target, no speed, no steering round others.
    static bool Standing(const dtCrowdAgent& ag);
    // What Detour's update reads and may change for someone standing, bit for bit: the same before and after
    // an update, and since, means the next update would change nothing either.
    using StandingState = std::array<std::uint32_t, 26>;
    static StandingState StandingStateOf(const dtCrowdAgent& ag);
    void NoteStill();

    const Log* log_ = nullptr;
    std::string cacheFolder_;
    std::unique_ptr<dtNavMesh, FreeMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query_;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd_;
    std::unique_ptr<NavMeshLookups> lookups_;  // goes before the mesh it is about
    int crowdCapacity_ = 0;
    dtCrowdAgent* slots_ = nullptr;
    int crowdLimit_;
    float sinceStep_ = 0.f;  // scaled seconds since the crowd's last step
    std::uint64_t crowdSteps_ = 0;
    std::uint64_t crowdStamp_ = 1;  // changes with anything that moves or re-routes an agent
    std::vector<FloorArea> floors_;
    float cellSize_ = 0.f;
    int polygons_ = 0;
    bool noMeshReported_ = false;
    bool slotFreed_ = false;  // someone left the crowd since the last step
    bool wallsByDetour_ = false;
    bool stillStepped_ = false;
    bool tabled_ = true;
    std::vector<NavMeshAgent*> agents_;
    // By crowd slot: each standing agent's state before and after Detour's last update.
    std::vector<StandingState> before_, after_;
    // Scratch of a crowd step: everyone in the crowd, and who stands by whom.
    struct Member {
        NavMeshAgent* agent;
        dtCrowdAgent* ag;
        bool standing;  // before the update
    };
    std::vector<Member> members_;
    std::vector<NavMeshAgent*> bySlot_;
    std::vector<std::pair<NavMeshAgent*, NavMeshAgent*>> standsBy_;
};

} // namespace engine

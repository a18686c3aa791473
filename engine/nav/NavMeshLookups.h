#pragma once
// Detour's answers about the walkable mesh, taken from Detour itself. The mesh never changes once built, yet
// Detour finds the same polygons by their refs, looks the same portals between them up for every walker at
// every crowd step, checks the same polygons are still walkable, gathers the same walls, clamps the same path
// ends, works out the height of someone standing still again at every step, and looks for the polygon
// nearest the same few destinations. Polygons, portals, walkability and walls are taken once for the whole
// mesh; the rest is kept as Detour answers it (a memo by the bits of what it was asked).
//
// The program defines those member functions of Detour's itself, so that its definitions stand in for
// Detour's own (Detour's libraries call them through their symbol tables). A call about a mesh with tables
// registered is answered from them; any other call (another mesh, a ref or pair not in the tables, another
// filter, no tables) goes to Detour's own function, found past the program with RTLD_NEXT.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtMeshTile;
struct dtPoly;

namespace engine {

class NavMeshLookups {
public:
    // Builds the tables for the query's mesh and registers them; none for a mesh they cannot cover (more than
    // one tile, nothing built yet) or when every place for tables is taken.
    static std::unique_ptr<NavMeshLookups> For(const dtNavMeshQuery& query);
    ~NavMeshLookups();
    NavMeshLookups(const NavMeshLookups&) = delete;
    NavMeshLookups& operator=(const NavMeshLookups&) = delete;

    // Calls answered from the tables since they were built (tests).
    std::uint64_t Answered() const { return answered_; }

private:
    friend class ::dtNavMeshQuery;  // their stand-ins answer through these
    friend class ::dtNavMesh;

    // Answered from the tables of the query's mesh when they hold the call, by Detour's own function otherwise.
    static unsigned int PortalPoints(const dtNavMeshQuery* query, std::uint32_t from, std::uint32_t to, float* left,
                                     float* right, unsigned char& fromType, unsigned char& toType);
    static bool ValidRef(const dtNavMeshQuery* query, std::uint32_t ref, const dtQueryFilter* filter);
    static unsigned int ClosestOnBoundary(const dtNavMeshQuery* query, std::uint32_t ref, const float* pos,
                                          float* closest);
    static unsigned int PolyHeight(const dtNavMeshQuery* query, std::uint32_t ref, const float* pos, float* height);
    static unsigned int NearestPoly(const dtNavMeshQuery* query, const float* center, const float* halfExtents,
                                    const dtQueryFilter* filter, std::uint32_t* nearestRef, float* nearestPt);
    static unsigned int WallSegments(const dtNavMeshQuery* query, std::uint32_t ref, const dtQueryFilter* filter,
                                     float* segmentVerts, std::uint32_t* segmentRefs, int* segmentCount,
                                     int maxSegments);
    static unsigned int TileAndPoly(const dtNavMesh* mesh, std::uint32_t ref, const dtMeshTile** tile,
                                    const dtPoly** poly);
    static bool RefOnMesh(const dtNavMesh* mesh, std::uint32_t ref);
    static NavMeshLookups* Registered(const dtNavMesh* mesh);
    static NavMeshLookups* Registered(const dtNavMeshQuery* query);

    explicit NavMeshLookups(const dtNavMesh* mesh) : mesh_(mesh) {}
    void Build(const dtNavMeshQuery& query);
    bool Holds(std::uint32_t ref) const { return ref - base_ < count_; }

    struct Portal {
        unsigned char fromType, toType;
        unsigned int status;
        float left[3], right[3];
    };
    // The last answer Detour gave in each place, by the bits of what it was asked: the mesh never changes,
    // so the same question has the same answer.
    template <std::size_t Words, class Answer, int Bits>
    struct Memo {
        struct Place {
            bool used = false;
            std::array<std::uint32_t, Words> key{};
            Answer answer{};
        };
        std::array<Place, std::size_t{1} << Bits> places{};
        Place& For(const std::array<std::uint32_t, Words>& key) {
            // Each word by its own odd factor, side by side rather than one after another.
            std::uint32_t h = 0;
#pragma GCC unroll 16
            for (std::size_t i = 0; i < Words; ++i) h += key[i] * (0x9E3779B1u + 0x7F4A7C16u * static_cast<std::uint32_t>(i));
            h ^= h >> 15;
            return places[(h * 0x85EBCA77u) >> (32 - Bits)];
        }
    };
    struct Point {
        unsigned int status;
        float at[3];
    };
    struct Nearest {
        unsigned int status;
        std::uint32_t ref;
        float at[3];
    };

    const dtNavMesh* mesh_;
    int slot_ = -1;
    std::uint32_t base_ = 0;  // the ref of the tile's first polygon; the others follow it
    std::uint32_t count_ = 0;
    // The portals to each neighbour Detour would find, and by pair of polygons (from * count_ + to) the place
    // of theirs plus one, none for 0: a walker's path asks for a portal at every step, so it is found without
    // a search. Only for meshes of up to kDirect polygons (the index grows with the square); larger ones ask
    // Detour for their portals (portalPolys_ is then 0, else count_).
    static constexpr std::uint32_t kDirect = 512;
    std::uint32_t portalPolys_ = 0;
    std::vector<std::uint16_t> portalAt_;
    std::vector<Portal> portals_;
    // By polygon: where Detour keeps it, what Detour says when it finds it, and whether its ref is one of
    // the mesh's (whatever the filter).
    const dtMeshTile* tile_ = nullptr;
    unsigned int found_ = 0;
    std::vector<unsigned char> onMesh_;
    std::vector<const dtPoly*> polys_;
    // By polygon: walkable for a filter with these flags (Detour's default filter's).
    std::vector<unsigned char> valid_;
    unsigned short include_ = 0, exclude_ = 0;
    // By polygon, as Detour's local boundary asks for them (the same filter, walls without their refs, room
    // for this many): its walls, six floats each, from wallsFirst_[i] to wallsFirst_[i + 1], and the status.
    static constexpr int kWallRoom = 18;
    std::vector<std::uint32_t> wallsFirst_;
    std::vector<float> walls_;
    std::vector<unsigned int> wallsStatus_;
    // Path ends clamped to their polygon, and heights on a polygon, by polygon and point; the polygon nearest
    // a point (a destination, mostly), by point, reach and filter flags.
    Memo<4, Point, 9> clamps_;
    Memo<4, Point, 8> heights_;
    Memo<7, Nearest, 7> nearest_;
    std::uint64_t answered_ = 0;

    // Clamps and heights: the memo's answer, or Detour's (`detour`), kept when it succeeded.
    template <int PlaceBits, class Ask>
    unsigned int AtPoint(Memo<4, Point, PlaceBits>& memo, std::uint32_t ref, const float* pos, float* out,
                         std::size_t count, Ask&& detour);
};

} // namespace engine

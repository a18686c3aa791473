/*
 * Answers Detour's small, often repeated polygon queries from tables and memos instead of working
 * them out again. The program defines eight of Detour's member functions itself, at the end; each
 * hands over to a static function here, which looks for tables registered for the mesh and
 * otherwise calls Detour's own function, found through dlsym. For builds the tables of a one-tile
 * mesh and registers them; the destructor takes them out again. The tables are filled once, so
 * they hold only while the mesh's polygons, flags and links stay as they were then.
 */
#include "engine/nav/NavMeshLookups.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace engine {

// The static functions take plain 32-bit refs and statuses, and the symbol names below spell a ref
// as an unsigned int; a Detour built with 64-bit refs would fit neither.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t) && sizeof(dtStatus) == sizeof(unsigned int));

namespace {

// Detour's own functions, called with the query as their first argument as its members are.
struct Originals {
    dtStatus (*portalPoints)(const dtNavMeshQuery*, dtPolyRef, dtPolyRef, float*, float*, unsigned char&,
                             unsigned char&);
    bool (*validRef)(const dtNavMeshQuery*, dtPolyRef, const dtQueryFilter*);
    dtStatus (*closestOnBoundary)(const dtNavMeshQuery*, dtPolyRef, const float*, float*);
    dtStatus (*polyHeight)(const dtNavMeshQuery*, dtPolyRef, const float*, float*);
    dtStatus (*wallSegments)(const dtNavMeshQuery*, dtPolyRef, const dtQueryFilter*, float*, dtPolyRef*, int*, int);
    dtStatus (*tileAndPoly)(const dtNavMesh*, dtPolyRef, const dtMeshTile**, const dtPoly**);
    bool (*refOnMesh)(const dtNavMesh*, dtPolyRef);
    dtStatus (*nearestPoly)(const dtNavMeshQuery*, const float*, const float*, const dtQueryFilter*, dtPolyRef*, float*);
};

template <class F>
F Next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        // Only a Detour linked into the program itself could hide it, and that build would not link.
        std::fprintf(stderr, "Navigation: Detour's %s is not found past the program\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

// Looked up once, at the first call; C++ makes the initialisation of a local static wait for one
// thread. The strings are mangled names, with K for const and j for unsigned int, so they must
// change along with any signature in Detour, or Next aborts.
const Originals& Detour() {
    static const Originals originals{
        Next<decltype(Originals::portalPoints)>("_ZNK14dtNavMeshQuery15getPortalPointsEjjPfS0_RhS1_"),
        Next<decltype(Originals::validRef)>("_ZNK14dtNavMeshQuery14isValidPolyRefEjPK13dtQueryFilter"),
        Next<decltype(Originals::closestOnBoundary)>("_ZNK14dtNavMeshQuery26closestPointOnPolyBoundaryEjPKfPf"),
        Next<decltype(Originals::polyHeight)>("_ZNK14dtNavMeshQuery13getPolyHeightEjPKfPf"),
        Next<decltype(Originals::wallSegments)>("_ZNK14dtNavMeshQuery19getPolyWallSegmentsEjPK13dtQueryFilterPfPjPii"),
        Next<decltype(Originals::tileAndPoly)>("_ZNK9dtNavMesh19getTileAndPolyByRefEjPPK10dtMeshTilePPK6dtPoly"),
        Next<decltype(Originals::refOnMesh)>("_ZNK9dtNavMesh14isValidPolyRefEj"),
        Next<decltype(Originals::nearestPoly)>("_ZNK14dtNavMeshQuery15findNearestPolyEPKfS1_PK13dtQueryFilterPjPf"),
    };
    return originals;
}

// Detour's own answers, out of the stand-ins' way so that a call answered from the tables stays short.
[[gnu::noinline]] dtStatus DetourPortalPoints(const dtNavMeshQuery* q, dtPolyRef from, dtPolyRef to, float* left,
                                              float* right, unsigned char& fromType, unsigned char& toType) {
    return Detour().portalPoints(q, from, to, left, right, fromType, toType);
}
[[gnu::noinline]] bool DetourValidRef(const dtNavMeshQuery* q, dtPolyRef ref, const dtQueryFilter* filter) {
    return Detour().validRef(q, ref, filter);
}

// Meshes with tables and their tables, by place. A place is taken by claiming its tables' pointer and then
// naming its mesh, and given back in the other order, so that a lookup that finds its mesh finds its tables.
// Only the thread that steps a mesh's Navigation looks its mesh up (a mesh's address is its own while it
// lives, and its tables go before it does), so the tables themselves need no lock.
constexpr int kPlaces = 8;
// Both arrays start out null, and a null pointer in `tables` marks a free place.
std::atomic<const dtNavMesh*> meshes[kPlaces];
std::atomic<NavMeshLookups*> tables[kPlaces];

// Keys are compared by bits, not by value: 0 and -0 count as different, which costs no more than a
// call to Detour, and a NaN can match itself.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Without a call to memcmp: the memo is asked about as often as Detour's own function would be.
template <std::size_t N>
bool Same(const std::array<std::uint32_t, N>& a, const std::array<std::uint32_t, N>& b) {
    // Collects every differing bit and tests once at the end, without a branch for each element.
    std::uint32_t apart = 0;
    for (std::size_t i = 0; i < N; ++i) apart |= a[i] ^ b[i];
    return apart == 0;
}

} // namespace

NavMeshLookups* NavMeshLookups::Registered(const dtNavMeshQuery* query) {
    return Registered(query->getAttachedNavMesh());
}

NavMeshLookups* NavMeshLookups::Registered(const dtNavMesh* mesh) {
    if (!mesh) return nullptr;
    // The acquire pairs with the release in For: whoever sees the mesh also sees the tables'
    // pointer stored before it, so the second load can be relaxed.
    for (int i = 0; i < kPlaces; ++i)
        if (meshes[i].load(std::memory_order_acquire) == mesh) return tables[i].load(std::memory_order_relaxed);
    return nullptr;
}

// Null when the mesh does not suit, when Build gives up or when every place is taken; queries on
// that mesh then go to Detour. The caller owns the result, and registration lasts as long as the
// object does.
std::unique_ptr<NavMeshLookups> NavMeshLookups::For(const dtNavMeshQuery& query) {
    const dtNavMesh* mesh = query.getAttachedNavMesh();
    // One tile: a portal never crosses into another tile, where Detour would clamp it to the tiles' bounds.
    if (!mesh || mesh->getMaxTiles() != 1) return nullptr;
    const dtMeshTile* tile = mesh->getTile(0);
    if (!tile || !tile->header || tile->header->polyCount <= 0) return nullptr;
    std::unique_ptr<NavMeshLookups> lookups(new NavMeshLookups(mesh));
    // Filled before it is registered, so no lookup can meet half-built tables.
    lookups->Build(query);
    if (lookups->count_ == 0) return nullptr;
    for (int i = 0; i < kPlaces; ++i) {
        // Set afresh in each round, because a failed exchange overwrites it with the pointer it
        // found.
        NavMeshLookups* none = nullptr;
        if (tables[i].compare_exchange_strong(none, lookups.get(), std::memory_order_relaxed)) {
            meshes[i].store(mesh, std::memory_order_release);
            lookups->slot_ = i;
            return lookups;
        }
    }
    return nullptr;
}

NavMeshLookups::~NavMeshLookups() {
    // Tables that never got a place have none to give back.
    if (slot_ < 0) return;
    // The mesh goes first: once the tables' pointer is null another For may claim the place, and a
    // late null here would wipe out the mesh it has just named.
    meshes[slot_].store(nullptr, std::memory_order_release);
    tables[slot_].store(nullptr, std::memory_order_release);
}

// Asks Detour's own functions about each polygon in turn and records the answers by polygon index.
// Leaves count_ at 0 when the mesh cannot be served, which For takes as a refusal.
void NavMeshLookups::Build(const dtNavMeshQuery& query) {
    const dtMeshTile& tile = *mesh_->getTile(0);
    // With a single tile, a polygon's ref is this base with its index in the low bits, so
    // subtracting the base gives the index back.
    base_ = mesh_->getPolyRefBase(&tile);
    count_ = static_cast<std::uint32_t>(tile.header->polyCount);
    const Originals& detour = Detour();
    const dtQueryFilter filter;
    include_ = filter.getIncludeFlags();
    exclude_ = filter.getExcludeFlags();
    auto offMesh = [&](std::uint32_t i) { return tile.polys[i].getType() == DT_POLYTYPE_OFFMESH_CONNECTION; };

    // The portal table has an entry for each pair of polygons, so it grows with the square of
    // their number: 1000 polygons would take a million 16-bit entries. Above kDirect it is left
    // out and portals are Detour's to answer.
    const bool direct = count_ <= kDirect;
    if (direct) portalAt_.assign(std::size_t{count_} * count_, 0);
    valid_.resize(count_);
    wallsStatus_.resize(count_);
    polys_.resize(count_);
    onMesh_.resize(count_);
    for (std::uint32_t i = 0; i < count_; ++i) {
        const dtPolyRef from = base_ | i;
        valid_[i] = detour.validRef(&query, from, &filter);
        const dtMeshTile* inTile = nullptr;
        const dtPoly* poly = nullptr;
        const dtStatus found = detour.tileAndPoly(mesh_, from, &inTile, &poly);
        // TileAndPoly gives one tile and one status for the whole mesh, so each polygon has to
        // agree with the first.
        if (dtStatusFailed(found) || (i > 0 && (inTile != tile_ || found != found_))) {
            count_ = 0;  // not a mesh these tables can answer for
            return;
        }
        found_ = found;
        tile_ = inTile;
        polys_[i] = poly;
        onMesh_[i] = detour.refOnMesh(mesh_, from);
        // Each wall is six floats: two end points of three coordinates.
        float walls[kWallRoom * 6];
        int wallCount = 0;
        // Where this polygon's walls begin in the shared array. Polygons with 2, 0 and 3 walls
        // give 0, 12, 12 and a closing 30, so the last one has (30 - 12) / 6 = 3.
        wallsFirst_.push_back(static_cast<std::uint32_t>(walls_.size()));
        wallsStatus_[i] = detour.wallSegments(&query, from, &filter, walls, nullptr, &wallCount, kWallRoom);
        if (wallCount < 0 || wallCount > kWallRoom) wallsStatus_[i] = DT_FAILURE;  // left to Detour
        // A polygon whose query failed gets an empty range; its status, not the range, is what
        // sends WallSegments to Detour.
        if (dtStatusSucceed(wallsStatus_[i])) walls_.insert(walls_.end(), walls, walls + wallCount * 6);
        // Off-mesh links' portals are points of the link, not edges: left to Detour.
        if (!direct || offMesh(i)) continue;
        // Only linked polygons share a portal, so following the links finds each pair worth asking
        // about; the other entries stay 0.
        for (unsigned int k = tile.polys[i].firstLink; k != DT_NULL_LINK; k = tile.links[k].next) {
            const dtPolyRef to = tile.links[k].ref;
            // An unsigned difference, so a ref below the base wraps to a large number and is
            // turned away by the same test as one past the end.
            if (!to || to - base_ >= count_ || offMesh(to - base_)) continue;
            std::uint16_t& at = portalAt_[std::size_t{i} * count_ + (to - base_)];
            // Portals are asked for by pair of polygons, not by link, so a second link to the same
            // neighbour would only repeat the answer.
            if (at != 0 || portals_.size() >= 0xFFFF) continue;  // known already, or no room in the index
            Portal p{};
            p.status = detour.portalPoints(&query, from, to, p.left, p.right, p.fromType, p.toType);
            if (!dtStatusSucceed(p.status)) continue;
            portals_.push_back(p);
            // Stored as the index plus one, keeping 0 for "not known": the first portal is 1 here
            // and is read back from portals_[0].
            at = static_cast<std::uint16_t>(portals_.size());
        }
    }
    // The closing entry, so that the last polygon too finds its end at i + 1.
    wallsFirst_.push_back(static_cast<std::uint32_t>(walls_.size()));
    // Stays unset without a table, which is how PortalPoints knows not to index it.
    if (direct) portalPolys_ = count_;
}

unsigned int NavMeshLookups::PortalPoints(const dtNavMeshQuery* query, std::uint32_t from, std::uint32_t to,
                                          float* left, float* right, unsigned char& fromType, unsigned char& toType) {
    if (NavMeshLookups* t = Registered(query);
        t && from - t->base_ < t->portalPolys_ && to - t->base_ < t->portalPolys_) {
        // Zero means that the two are not linked or that Build left the pair out; either way the
        // call falls through to Detour, which also gives the failure for polygons that do not
        // touch.
        if (const std::uint16_t at = t->portalAt_[std::size_t{from - t->base_} * t->portalPolys_ + (to - t->base_)]) {
            const Portal* p = &t->portals_[at - 1u];
            std::memcpy(left, p->left, sizeof p->left);
            std::memcpy(right, p->right, sizeof p->right);
            fromType = p->fromType;
            toType = p->toType;
            // A plain count of the calls answered here; it needs no atomic, as one thread looks a
            // mesh up.
            ++t->answered_;
            return p->status;
        }
    }
    return DetourPortalPoints(query, from, to, left, right, fromType, toType);
}

bool NavMeshLookups::ValidRef(const dtNavMeshQuery* query, std::uint32_t ref, const dtQueryFilter* filter) {
    // The table was taken with Detour's default filter: every flag included, none excluded.
    if (NavMeshLookups* t = Registered(query); t && t->Holds(ref) && filter &&
                                               filter->getIncludeFlags() == t->include_ &&
                                               filter->getExcludeFlags() == t->exclude_) {
        ++t->answered_;
        // A stored "not valid" is an answer as well and does not go on to Detour.
        return t->valid_[ref - t->base_] != 0;
    }
    return DetourValidRef(query, ref, filter);
}

// An answer about a point of a polygon (`count` floats), from the memo or from Detour, whose successful answers
// are kept.
template <int PlaceBits, class Ask>
unsigned int NavMeshLookups::AtPoint(Memo<4, Point, PlaceBits>& memo, std::uint32_t ref, const float* pos, float* out,
                                     std::size_t count, Ask&& detour) {
    // The exact position is the key: a point that moved by the smallest step is a miss, so no
    // answer is ever given for a point merely near.
    const std::array<std::uint32_t, 4> key = {ref, Bits(pos[0]), Bits(pos[1]), Bits(pos[2])};
    // Different keys can fall on the same place, and the newer answer replaces the older. That a
    // place is used therefore proves nothing until the whole key has been compared.
    auto& place = memo.For(key);
    if (place.used && Same(place.key, key)) {
        std::memcpy(out, place.answer.at, count * sizeof(float));
        ++answered_;
        return place.answer.status;
    }
    // A failure leaves the place as it was, so an earlier answer kept there survives and the
    // failed question is asked again next time.
    const dtStatus status = detour();
    if (dtStatusSucceed(status)) {
        place.used = true;
        place.key = key;
        place.answer.status = status;
        std::memcpy(place.answer.at, out, count * sizeof(float));
    }
    return status;
}

unsigned int NavMeshLookups::ClosestOnBoundary(const dtNavMeshQuery* query, std::uint32_t ref, const float* pos,
                                               float* closest) {
    // The same call serves both ways to Detour: directly when there are no tables for the ref, and
    // from AtPoint on a miss.
    auto detour = [&] { return Detour().closestOnBoundary(query, ref, pos, closest); };
    NavMeshLookups* t = Registered(query);
    // Null pointers go to Detour, so that it decides their status and AtPoint can read and write
    // without checking.
    if (!t || !t->Holds(ref) || !pos || !closest) return detour();
    return t->AtPoint(t->clamps_, ref, pos, closest, 3, detour);
}

unsigned int NavMeshLookups::PolyHeight(const dtNavMeshQuery* query, std::uint32_t ref, const float* pos,
                                        float* height) {
    auto detour = [&] { return Detour().polyHeight(query, ref, pos, height); };
    NavMeshLookups* t = Registered(query);
    if (!t || !t->Holds(ref) || !pos || !height) return detour();
    // One float is kept, the height; the boundary point above takes three. Each has its own memo,
    // since the same ref and position have different answers.
    return t->AtPoint(t->heights_, ref, pos, height, 1, detour);
}

unsigned int NavMeshLookups::NearestPoly(const dtNavMeshQuery* query, const float* center, const float* halfExtents,
                                         const dtQueryFilter* filter, std::uint32_t* nearestRef, float* nearestPt) {
    NavMeshLookups* t = Registered(query);
    // Only with somewhere to put the point: an answer without it would have none to keep.
    if (!t || !center || !halfExtents || !filter || !nearestRef || !nearestPt)
        return Detour().nearestPoly(query, center, halfExtents, filter, nearestRef, nearestPt);
    // Everything the answer is looked up by: the box and the filter's flags, two 16-bit words in
    // one. Include 0xFFFF with exclude 0 gives 0x0000FFFF; exclude 1 makes it 0x0001FFFF.
    const std::array<std::uint32_t, 7> key = {
        Bits(center[0]),      Bits(center[1]),      Bits(center[2]), Bits(halfExtents[0]),
        Bits(halfExtents[1]), Bits(halfExtents[2]),
        std::uint32_t{filter->getIncludeFlags()} | std::uint32_t{filter->getExcludeFlags()} << 16};
    auto& place = t->nearest_.For(key);
    if (place.used && Same(place.key, key)) {
        *nearestRef = place.answer.ref;
        // A search that finds no polygon can still succeed, with ref 0. There is no point to keep
        // then, and the caller's is left untouched.
        if (place.answer.ref) std::memcpy(nearestPt, place.answer.at, sizeof place.answer.at);
        ++t->answered_;
        return place.answer.status;
    }
    const dtStatus status = Detour().nearestPoly(query, center, halfExtents, filter, nearestRef, nearestPt);
    if (dtStatusSucceed(status)) {
        // From here on the place belongs to the new key; all of its answer is written before
        // anyone can ask again, as only one thread uses the tables.
        place.used = true;
        place.key = key;
        place.answer.status = status;
        place.answer.ref = *nearestRef;
        if (*nearestRef) std::memcpy(place.answer.at, nearestPt, sizeof place.answer.at);
    }
    return status;
}

unsigned int NavMeshLookups::WallSegments(const dtNavMeshQuery* query, std::uint32_t ref, const dtQueryFilter* filter,
                                          float* segmentVerts, std::uint32_t* segmentRefs, int* segmentCount,
                                          int maxSegments) {
    // The table serves only calls made just as Build made its own: the same filter flags, the same
    // room and no refs wanted. With refs Detour also lists the openings to neighbours, and with
    // less room it would cut the list short.
    if (NavMeshLookups* t = Registered(query);
        t && t->Holds(ref) && !segmentRefs && maxSegments == kWallRoom && segmentVerts && segmentCount && filter &&
        filter->getIncludeFlags() == t->include_ && filter->getExcludeFlags() == t->exclude_) {
        const std::uint32_t i = ref - t->base_;
        if (dtStatusSucceed(t->wallsStatus_[i])) {
            const std::uint32_t first = t->wallsFirst_[i], end = t->wallsFirst_[i + 1];
            // Up to kWallRoom * 6 floats are copied; the caller's buffer has that room, as its
            // maxSegments equals kWallRoom.
            std::copy(t->walls_.begin() + first, t->walls_.begin() + end, segmentVerts);
            *segmentCount = static_cast<int>((end - first) / 6);
            ++t->answered_;
            return t->wallsStatus_[i];
        }
    }
    return Detour().wallSegments(query, ref, filter, segmentVerts, segmentRefs, segmentCount, maxSegments);
}

unsigned int NavMeshLookups::TileAndPoly(const dtNavMesh* mesh, std::uint32_t ref, const dtMeshTile** tile,
                                         const dtPoly** poly) {
    // Holds comes before the index is used; a ref that is stale or made up goes to Detour, which
    // returns the failure for it.
    if (NavMeshLookups* t = Registered(mesh); t && t->Holds(ref) && tile && poly) {
        *tile = t->tile_;
        *poly = t->polys_[ref - t->base_];
        ++t->answered_;
        return t->found_;
    }
    return Detour().tileAndPoly(mesh, ref, tile, poly);
}

bool NavMeshLookups::RefOnMesh(const dtNavMesh* mesh, std::uint32_t ref) {
    if (NavMeshLookups* t = Registered(mesh); t && t->Holds(ref)) {
        ++t->answered_;
        // A table apart from valid_, because this question has no filter: a polygon can be on the
        // mesh and still be shut out by its flags.
        return t->onMesh_[ref - t->base_] != 0;
    }
    return Detour().refOnMesh(mesh, ref);
}

} // namespace engine

// The stand-ins: the program's definitions of Detour's query functions, found before Detour's own.

dtStatus dtNavMeshQuery::getPortalPoints(dtPolyRef from, dtPolyRef to, float* left, float* right,
                                         unsigned char& fromType, unsigned char& toType) const {
    // Detour's library reaches these definitions from its own code as well, as far as it resolves
    // these calls through the dynamic linker. Their signatures must match Detour's declarations
    // exactly, or they would not take the place of its functions.
    return engine::NavMeshLookups::PortalPoints(this, from, to, left, right, fromType, toType);
}

bool dtNavMeshQuery::isValidPolyRef(dtPolyRef ref, const dtQueryFilter* filter) const {
    return engine::NavMeshLookups::ValidRef(this, ref, filter);
}

dtStatus dtNavMeshQuery::closestPointOnPolyBoundary(dtPolyRef ref, const float* pos, float* closest) const {
    return engine::NavMeshLookups::ClosestOnBoundary(this, ref, pos, closest);
}

dtStatus dtNavMeshQuery::getPolyHeight(dtPolyRef ref, const float* pos, float* height) const {
    return engine::NavMeshLookups::PolyHeight(this, ref, pos, height);
}

dtStatus dtNavMeshQuery::findNearestPoly(const float* center, const float* halfExtents, const dtQueryFilter* filter,
                                         dtPolyRef* nearestRef, float* nearestPt) const {
    return engine::NavMeshLookups::NearestPoly(this, center, halfExtents, filter, nearestRef, nearestPt);
}

dtStatus dtNavMeshQuery::getPolyWallSegments(dtPolyRef ref, const dtQueryFilter* filter, float* segmentVerts,
                                             dtPolyRef* segmentRefs, int* segmentCount, const int maxSegments) const {
    return engine::NavMeshLookups::WallSegments(this, ref, filter, segmentVerts, segmentRefs, segmentCount,
                                                maxSegments);
}

// Goes by the mesh itself, having no query to ask; the tables are the same as those found through
// a query attached to it.
dtStatus dtNavMesh::getTileAndPolyByRef(const dtPolyRef ref, const dtMeshTile** tile, const dtPoly** poly) const {
    return engine::NavMeshLookups::TileAndPoly(this, ref, tile, poly);
}

bool dtNavMesh::isValidPolyRef(dtPolyRef ref) const { return engine::NavMeshLookups::RefOnMesh(this, ref); }

/*
 * Lays a scene's floors, obstacles and rooms out as turned rectangles on the ground, tests the
 * waiting points against them and gives back a text for each fault found. The walkable test has to
 * be ready first, because the doorway points of a room are found with it, and all rooms are
 * gathered before a point is given its home room. From then on a point is measured only against
 * the walls and doorways of that home. Heights play no part: every test uses x and z alone.
 */
#include "app/WaitingPointCheck.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/TapTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavObstacle.h"
#include "game/people/LocationController.h"
#include "game/rooms/Room.h"

namespace app {

namespace {

constexpr float kEdgeStep = 0.1f;  // metres between the looks along a room's edge for a doorway
// The room kinds of the lists after the general one, in their order below.
constexpr game::TypeRoom kKinds[] = {game::TypeRoom::casting, game::TypeRoom::interview, game::TypeRoom::bedroom,
                                     game::TypeRoom::gym,     game::TypeRoom::kithcen,   game::TypeRoom::danceRoom};

// A rectangle on the ground, turned by its yaw.
struct Area {
    glm::vec3 centre{0.f};
    float halfX = 0, halfZ = 0, cosYaw = 1, sinYaw = 0;

    // Turns the offset from the centre back by the yaw, so the sides lie along the axes. At 90
    // degrees (cos 0, sin 1) a point 2 m along world x comes out as (0, 2). World undoes exactly
    // this turn, so the signs in both must change together.
    glm::vec2 Local(const glm::vec3& p) const {
        const float dx = p.x - centre.x, dz = p.z - centre.z;
        return {cosYaw * dx - sinYaw * dz, sinYaw * dx + cosYaw * dz};
    }
    glm::vec3 World(float lx, float lz) const {
        return {centre.x + cosYaw * lx + sinYaw * lz, centre.y, centre.z - sinYaw * lx + cosYaw * lz};
    }
    // The inset moves all four sides inwards: a half width of 2 with an inset of 0.5 accepts up to
    // 1.5. A point on the edge counts as inside, and an inset larger than a half width leaves
    // nothing inside.
    bool Contains(const glm::vec3& p, float inset = 0.f) const {
        const glm::vec2 l = Local(p);
        return std::abs(l.x) <= halfX - inset && std::abs(l.y) <= halfZ - inset;
    }
};

// Only the heading of the object's forward axis is kept, so a tilt does not change the rectangle.
// The offset is in the object's own frame and gets the full rotation.
Area AreaOf(const engine::GameObject& o, const glm::vec3& size, const glm::vec3& offset) {
    const glm::quat q = o.Rotation();
    const glm::vec3 f = q * glm::vec3(0.f, 0.f, 1.f);
    const float yaw = std::atan2(f.x, f.z);
    return {o.Position() + q * offset, std::abs(size.x) / 2, std::abs(size.z) / 2, std::cos(yaw), std::sin(yaw)};
}

// A room's floor plan is the box the player taps it by.
std::optional<Area> RoomArea(const engine::GameObject& room) {
    // Depth first from the room's own object, so a target there wins over one on a child.
    std::vector<const engine::GameObject*> open{&room};
    while (!open.empty()) {
        const engine::GameObject* o = open.back();
        open.pop_back();
        if (const auto* tap = o->GetComponent<engine::TapTarget>()) return AreaOf(*o, tap->size, tap->center);
        for (const auto* child : o->Children()) open.push_back(child);
    }
    return std::nullopt;
}

struct Room {
    const game::Room* room;
    Area area;
    std::vector<glm::vec3> doorway;  // the points of its edge where one can walk through
};

std::string At(const glm::vec3& p) {
    std::ostringstream s;
    s.precision(3);
    s << "(" << p.x << ", " << p.z << ")";
    return s.str();
}

} // namespace

std::vector<std::string> WaitingPointFaults(const engine::Scene& scene, const std::string& sceneFile) {
    std::vector<Area> floors, solids;
    for (const auto* f : scene.FindComponents<engine::NavFloor>())
        floors.push_back(AreaOf(*f->gameObject(), f->size, {}));
    for (const auto* o : scene.FindComponents<engine::NavObstacle>())
        solids.push_back(AreaOf(*o->gameObject(), o->size, {}));
    // An obstacle outweighs any floor beneath it, its edge included.
    auto walkable = [&](const glm::vec3& p) {
        bool onFloor = false;
        for (const Area& f : floors) onFloor = onFloor || f.Contains(p);
        if (!onFloor) return false;
        for (const Area& s : solids)
            if (s.Contains(p)) return false;
        return true;
    };

    std::vector<Room> rooms;
    for (const auto* room : scene.FindComponents<game::Room>()) {
        const auto area = RoomArea(*room->gameObject());
        if (!area) continue;
        Room r{room, *area, {}};
        // Along the four edges: a gap in the walls there is a doorway.
        for (int side = 0; side < 4; ++side) {
            // Sides 0 and 1 run along x at the two z edges, sides 2 and 3 along z at the two x
            // edges. For side 3 of a room 4 wide and 6 deep, fixed is 2 and half is 3.
            const bool alongX = side < 2;
            const float fixed = (side % 2 ? 1.f : -1.f) * (alongX ? area->halfZ : area->halfX);
            const float half = alongX ? area->halfX : area->halfZ;
            for (float t = -half; t <= half; t += kEdgeStep) {
                const glm::vec3 p = alongX ? area->World(t, fixed) : area->World(fixed, t);
                if (walkable(p)) r.doorway.push_back(p);
            }
        }
        rooms.push_back(std::move(r));
    }

    std::vector<std::string> faults;
    if (rooms.empty()) return faults;  // a scene without floor plans says nothing of where rooms are
    const float radius = game::LocationController::LoafRadius;
    for (const auto* places : scene.FindComponents<game::LocationController>()) {
        // The order is tied to kKinds: entry k belongs to kKinds[k - 1], and entry 0 accepts a
        // room of any kind.
        const std::pair<const char*, const std::vector<engine::GameObject*>*> lists[] = {
            {"AllLoafInsidePoint", &places->AllLoafInsidePoint},
            {"AllWaitcCastingPoints", &places->AllWaitcCastingPoints},
            {"AllWaitInterviewPoints", &places->AllWaitInterviewPoints},
            {"AllWaitBedroomPoints", &places->AllWaitBedroomPoints},
            {"AllWaitGymPoints", &places->AllWaitGymPoints},
            {"AllWaitKithcenPoints", &places->AllWaitKithcenPoints},
            {"AllWaitDanceRoomPoints", &places->AllWaitDanceRoomPoints},
        };
        for (int k = 0; k < static_cast<int>(std::size(lists)); ++k) {
            const auto& [field, list] = lists[k];
            for (const engine::GameObject* point : *list) {
                if (!point) continue;
                const glm::vec3 p = point->Position();
                const std::string where = sceneFile + ": object " + "\"" + places->gameObject()->Path() +
                                          "\", field \"" + field + "\": waiting point \"" + point->Path() + "\" at " +
                                          At(p);
                const Room* home = nullptr;
                // For k = 4, the gym points, only rooms of kind kKinds[3] count. Where matching
                // rooms overlap, the last one found becomes the home.
                for (const Room& r : rooms)
                    if ((k == 0 || r.room->TypeThisRoom == kKinds[k - 1]) && r.area.Contains(p)) home = &r;
                if (!home) {
                    faults.push_back(where + ": lies in no room of its kind; loafers would stray");
                    continue;
                }
                if (!home->area.Contains(p, radius + game::LocationController::LoafWallClearance))
                    faults.push_back(where + ": its loafing disc reaches the walls of its room");
                // Doorway points lie close together, so the first one too near ends the search and
                // a point gets at most one doorway fault.
                for (const glm::vec3& d : home->doorway) {
                    const float dx = d.x - p.x, dz = d.z - p.z;
                    if (std::sqrt(dx * dx + dz * dz) < radius + game::LocationController::LoafDoorwayClearance) {
                        faults.push_back(where + ": its loafing disc comes near the doorway at " + At(d) +
                                         "; people standing there block it");
                        break;
                    }
                }
            }
        }
    }
    return faults;
}

} // namespace app

/*
 * Watches a running crowd from outside and counts what goes wrong in it: people stuck, stranded,
 * out of bounds or inside furniture, and equipment reserved for nobody. The constructor measures
 * floors and furniture once, so the scene must be loaded by then and later moves go unseen. Sample
 * is then called with rising times; it keeps a record per person and per piece, so that a lasting
 * fault counts once and not at each sample. Result can be asked for at any moment, and Clean
 * judges by it.
 */
#include "bench/soak/CrowdReport.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Shape.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/people/Human.h"
#include "game/people/PodiumEntity.h"
#include "game/people/Producer.h"
#include "game/rooms/Equipment.h"
#include "game/schedule/ScheduleDayController.h"

namespace bench {

namespace {
// A stall is a member with more than kStallFromGoal of path left who stays within kStallMoves of
// one spot for kStallSeconds.
constexpr double kStallSeconds = 10;
constexpr float kStallMoves = 0.5f;      // metres: less than this over a stall
constexpr float kStallFromGoal = 1.f;    // metres of path still to walk
constexpr double kStrandedSeconds = 5;
// Limits only the detailed list; later stalls still enter the totals.
constexpr std::size_t kStallPlacesShown = 20;
constexpr float kInsideMargin = 0.05f;   // a shoulder brushing a table is not standing in it
// Parts of a piece that a person would walk into: reaching above the knee and starting below the chest.
// Carpets, mats, rugs and stages are walked on; lamps and rods hang over heads.
constexpr float kSolidTop = 0.3f, kSolidBottom = 1.f;
// Seconds a reservation may stay orphaned when there is no day schedule or its task time is not
// positive.
constexpr double kDefaultPeriod = 44;
constexpr float kWalkedDistance = 1.f;  // metres from where a person was first seen

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The heading of the forward axis on the ground: 0 towards +z, a quarter turn towards +x.
float YawOf(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0.f, 0.f, 1.f);
    return std::atan2(f.x, f.z);
}
} // namespace

// Turns the offset back into the rectangle's own axes and ignores height. At a quarter turn, a
// point 1 m along world x lies 1 m along the rectangle's z. A positive margin shrinks each side,
// and the strict comparison means a rectangle of zero size contains nothing.
bool CrowdReport::Rect::Contains(const glm::vec3& p, float margin) const {
    const float dx = p.x - centre.x, dz = p.z - centre.z;
    const float lx = cosYaw * dx - sinYaw * dz, lz = sinYaw * dx + cosYaw * dz;
    return std::abs(lx) < halfX - margin && std::abs(lz) < halfZ - margin;
}

CrowdReport::CrowdReport(const engine::Scene& scene) {
    // A missing object or floor gives the zero rectangle, which contains no point: without the
    // building's floor, each member sampled counts as outside.
    auto floorRect = [&](const char* path) {
        Rect r{};
        const engine::GameObject* o = scene.Find(path);
        const auto* floor = o ? o->GetComponent<engine::NavFloor>() : nullptr;
        if (!floor) return r;
        const float yaw = YawOf(o->Rotation());
        r = {o->Position(), std::abs(floor->size.x) / 2, std::abs(floor->size.z) / 2, std::cos(yaw), std::sin(yaw)};
        return r;
    };
    building_ = floorRect("Building/Floor");
    street_ = floorRect("Street/Pavement");

    // The solid parts of every piece of equipment; the figures sitting at them are people, not furniture.
    std::vector<const engine::GameObject*> open;
    for (const auto* piece : scene.FindComponents<game::Equipment>()) open.push_back(piece->gameObject());
    while (!open.empty()) {
        const engine::GameObject* o = open.back();
        open.pop_back();
        // Tested before the children are queued, so a figure's whole subtree is left out.
        if (o->GetComponent<engine::Animator>()) continue;
        // Queued before the shape tests, since a part with no solid shape of its own may still
        // hold solid ones.
        for (const auto* child : o->Children()) open.push_back(child);
        const auto* shape = o->GetComponent<engine::Shape>();
        if (!shape || shape->kind == engine::ShapeKind::Quad) continue;
        const glm::quat q = o->Rotation();
        // An up axis below 0.99 is a tilt of more than about 8 degrees. What remains is turned
        // about the vertical only, so a yaw and two half sizes describe its footprint.
        if ((q * glm::vec3(0.f, 1.f, 0.f)).y < 0.99f) continue;  // tipped over: a rod, a lamp, a dumbbell
        const glm::vec3 c = o->Position() + q * shape->center;
        const glm::vec3 size = glm::abs(shape->size);
        // A table top from 0.72 to 0.78 m is kept; a rug ending at 0.02 m and a lamp starting at
        // 1.8 m are dropped.
        if (c.y + size.y / 2 < kSolidTop || c.y - size.y / 2 > kSolidBottom) continue;
        const float yaw = YawOf(q);
        furniture_.push_back({c, size.x / 2, size.z / 2, std::cos(yaw), std::sin(yaw)});
    }
}

void CrowdReport::Sample(const engine::Scene& scene, double now) {
    // A negative last_ means no earlier sample, so the first one adds no member time.
    const double dt = last_ < 0 ? 0 : now - last_;
    last_ = now;
    for (auto* human : scene.FindComponents<game::Human>()) {
        // An inactive person's record is left as it stands, neither advanced nor reset.
        if (!human->gameObject()->ActiveInHierarchy()) continue;
        SampleMember(*human, people_[human], now, dt);
    }
    const game::ScheduleDayController* day = game::ScheduleDayController::Instance;
    const float period = day && day->GetTimeForTask() > 0 ? day->GetTimeForTask() : kDefaultPeriod;
    for (const auto* piece : scene.FindComponents<game::Equipment>()) SampleEquipment(*piece, now, period);
}

void CrowdReport::SampleMember(game::Human& human, Person& person, double now, double dt) {
    const glm::vec3 at = human.gameObject()->Position();
    const engine::NavMeshAgent* agent = human.NMA;
    // Says that the agent is switched on, not that the person is in motion.
    const bool walking = agent && agent->IsOn() && agent->IsActiveAndEnabled();
    if (!person.started) {
        person.start = at;
        person.started = true;
    }
    person.walked |= FlatDistance(at, person.start) >= kWalkedDistance;

    // Without a crowd slot a person cannot move at all.
    if (walking && !agent->InCrowd()) {
        if (person.unplacedSince < 0) person.unplacedSince = now;
        // Counted once per spell: the flag holds until the person has a slot again or the agent is
        // off, and a new spell starts a new five seconds.
        if (!person.stranded && now - person.unplacedSince > kStrandedSeconds) {
            person.stranded = true;
            ++stranded_;
        }
    } else {
        person.unplacedSince = -1;
        person.stranded = false;
    }

    bool inFurniture = false;
    if (walking)
        for (const Rect& r : furniture_)
            if (r.Contains(at, kInsideMargin)) {
                inFurniture = true;
                break;
            }
    // Only the step from clear to inside counts, so standing in a table for a minute is one
    // intrusion.
    if (inFurniture && !person.intruding) ++intrusions_;
    person.intruding = inFurniture;

    // Those in walkers_ are not members even with casting passed. Members must stay in the
    // building; others may also use the street.
    const bool member = human.PassedCasting && !walkers_.count(&human);
    const bool outside = !building_.Contains(at, 0.f) && (member || !street_.Contains(at, 0.f));
    if (outside && !person.outside) ++outsideTrips_;
    person.outside = outside;

    if (!member) return;
    memberSeconds_ += dt;
    const bool wantsToMove = walking && agent->RemainingDistance() > kStallFromGoal;
    // Distance is taken from the anchor and not from the last sample, so a slow walker at 0.1 m/s
    // gets a new anchor every 5 s, while someone jostling on the spot keeps the old one and
    // stalls. EndStall must run before the anchor is overwritten, because it reads the stall's
    // place and start from it.
    if (!wantsToMove || person.anchorTime < 0 || FlatDistance(at, person.anchor) >= kStallMoves) {
        EndStall(person, now);
        person.anchor = at;
        person.anchorTime = wantsToMove ? now : -1;
        return;
    }
    // Goal, state and equipment are noted as the stall is recognised, as they may have changed by
    // its end.
    if (now - person.anchorTime >= kStallSeconds && !person.stalled) {
        person.stalled = true;
        person.goal = agent->Destination();
        person.state = game::HumanMovementStateName(human.CurrentState);
        const game::Equipment* piece = human.SelectedEquipmentPlace;
        person.toward = piece ? piece->gameObject()->Path() : "";
    }
}

void CrowdReport::EndStall(Person& person, double now) {
    if (!person.stalled) return;
    person.stalled = false;
    // Measured from the anchor, so the ten seconds of waiting are included: stuck at 100,
    // recognised at 110 and moving at 125 gives 25 s.
    const double length = now - person.anchorTime;
    ++stalls_;
    if (stallPlaces_.size() < kStallPlacesShown) {
        auto tenths = [](float v) { return std::round(double(v) * 10) / 10; };
        stallPlaces_.push_back({{"at", {tenths(person.anchor.x), tenths(person.anchor.z)}},
                                {"to", {tenths(person.goal.x), tenths(person.goal.z)}},
                                {"from_s", std::round(person.anchorTime)},
                                {"s", std::round(length)},
                                {"state", person.state},
                                {"equipment", person.toward}});
    }
    stallMemberSeconds_ += length;
    longestStall_ = std::max(longestStall_, length);
}

void CrowdReport::SampleEquipment(const game::Equipment& piece, double now, float period) {
    // The podium and the producer call their own people and keep no single worker.
    if (dynamic_cast<const game::PodiumEntity*>(&piece) || dynamic_cast<const game::Producer*>(&piece)) return;
    const game::Human* worker = piece.CurrentSpeaker;
    // Reserved, with no work going on, and either no worker or one who has since chosen another
    // piece.
    const bool orphaned = piece.IsBusy && !piece.InProgress &&
                          (!worker || worker->SelectedEquipmentPlace != &piece);
    if (!orphaned) {
        // Forgetting both entries lets a later spell on the same piece be timed and counted
        // afresh.
        orphanedSince_.erase(&piece);
        orphanCounted_.erase(&piece);
        return;
    }
    // try_emplace keeps the time of the first orphaned sample. With a period of 44 s, a piece
    // first seen so at 100 counts at the first sample after 144.
    const double since = orphanedSince_.try_emplace(&piece, now).first->second;
    if (now - since > period && !orphanCounted_[&piece]) {
        orphanCounted_[&piece] = true;
        ++orphaned_;
    }
}

nlohmann::ordered_json CrowdReport::Result() const {
    // Stalls still going at the end count as they stand.
    int stalls = stalls_;
    // Works on copies, so asking for a result does not end a stall or disturb later samples.
    // Stalls still open enter the totals but not stall_places.
    double stallSeconds = stallMemberSeconds_, longest = longestStall_;
    for (const auto& [human, person] : people_)
        if (person.stalled) {
            const double length = last_ - person.anchorTime;
            ++stalls;
            stallSeconds += length;
            longest = std::max(longest, length);
        }
    return {{"member_seconds", std::round(memberSeconds_)},
            {"stalls", stalls},
            {"stall_member_seconds", std::round(stallSeconds * 10) / 10},
            {"longest_stall_s", std::round(longest * 10) / 10},
            {"stall_places", stallPlaces_},
            {"outside_trips", outsideTrips_},
            {"orphaned_reservations", orphaned_},
            {"furniture_intrusions", intrusions_},
            {"stranded_people", stranded_},
            {"people", people_.size()},
            {"people_walked",
             std::count_if(people_.begin(), people_.end(), [](const auto& p) { return p.second.walked; })}};
}

// Looks at fault counts only: a run in which nobody walked can pass, which is what people_walked
// shows.
bool CrowdReport::Clean() const {
    const auto r = Result();
    // These names must match the keys Result writes, since reading a missing key from a const JSON
    // object is not allowed.
    for (const char* key : {"stalls", "outside_trips", "orphaned_reservations", "furniture_intrusions",
                            "stranded_people"})
        if (r[key].get<int>() != 0) return false;
    return true;
}

} // namespace bench

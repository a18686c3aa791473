#pragma once
// A person's path follower on the studio's navmesh (DetourCrowd underneath).
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class Navigation;

class NavMeshAgent : public Component {
public:
    // Designer values.
    float radius = 0.3f;
    float height = 1.8f;
    float speed = 2.5f;
    float acceleration = 8.f;

    static void DescribeFields(Fields<NavMeshAgent>& f);

    // A destination off the mesh goes to the nearest point on it. Ignored while switched off.
    void SetDestination(const glm::vec3& destination);
    glm::vec3 Destination() const { return destination_; }
    bool HasDestination() const { return hasDestination_; }
    // Distance left along the path (past its next few corners as the crow flies); 0 when there is nowhere
    // to go.
    float RemainingDistance() const;
    // On: placed on the mesh where its object stands and follows its path. Off: leaves the object where
    // the game puts it.
    void SetOn(bool on);
    bool IsOn() const { return on_; }
    // Placed on the mesh and walked by the crowd; an agent that is on but not in the crowd stands still.
    bool InCrowd() const { return crowdIndex_ >= 0; }

    void Start() override;
    void OnDestroy() override;

private:
    friend class Navigation;
    glm::vec3 destination_{0.f};
    glm::vec3 requested_{0.f};  // as the game asked, before moving it onto the mesh
    bool hasDestination_ = false;
    bool on_ = true;
    int crowdIndex_ = -1;   // slot in the crowd while on
    bool registered_ = false;  // known to the navigation since its first frame
    bool arrived_ = false;
    bool stranded_ = false;    // no mesh near its object: not retried until the object moves or the mesh changes
    bool waitingForSlot_ = false;  // stranded by a full crowd: retried whenever a place frees
    bool makingWay_ = false;       // standing, but stepping out of a walker's way
    int yieldSteps_ = 0;           // crowd steps left of giving way to a walker coming the other way
    int heldSteps_ = 0;            // crowd steps walking without getting anywhere
    int pushSteps_ = 0;            // crowd steps left of pushing through whoever is in the way
    glm::vec3 heldAt_{0.f};        // where it last got somewhere (or began pushing)
    glm::vec3 lastPosition_{0.f};
    glm::vec3 stepFrom_{0.f}, stepTo_{0.f};  // where the crowd's last two steps put it
    float crowdAt_[3] = {};        // the crowd's own position behind `stepTo_`, while `stepFromCrowd_`
    bool stepFromCrowd_ = false;
    // What the crowd's copy of its parameters was made from, but for the flags set step by step.
    bool paramsKnown_ = false;
    bool paramsPushing_ = false;
    float paramsFrom_[4] = {};  // radius, height, speed, acceleration
    glm::vec3 writtenPosition_{0.f};          // as last written to the object, while `written_`
    bool written_ = false;
    mutable float remaining_ = 0.f;            // the distance left as of the crowd's stamp below
    mutable std::uint64_t remainingStamp_ = 0;  // where the navigation last put the object; anything else is a move by the game
    // The walls round it as the crowd would last have gathered them: where, from which polygon, how far.
    // They are gathered in full only while it steers round others, the one use they have.
    bool wallsKnown_ = false;   // false until the crowd's first look after joining it
    bool wallsGathered_ = false;  // the crowd's own copy holds them in full
    glm::vec3 wallsCentre_{0.f};
    unsigned int wallsPoly_ = 0;
    float wallsRange_ = 0.f;
    // Detour's last update changed nothing for it, standing; while set aside, it is left out of the update.
    bool still_ = false;
    bool setAside_ = false;
};

} // namespace engine

#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Host.h"

namespace engine {

namespace {
constexpr float kSameDestination = 0.01f;
constexpr float kPushedAway = 0.25f;
} // namespace

void NavMeshAgent::DescribeFields(Fields<NavMeshAgent>& f) {
    f.Add("radius", &NavMeshAgent::radius)
        .Add("height", &NavMeshAgent::height)
        .Add("speed", &NavMeshAgent::speed)
        .Add("acceleration", &NavMeshAgent::acceleration);
}

void NavMeshAgent::Start() { host().navigation.Attach(*this); }

void NavMeshAgent::OnDestroy() { host().navigation.Detach(*this); }

void NavMeshAgent::SetDestination(const glm::vec3& destination) {
    if (!on_ || !std::isfinite(destination.x) || !std::isfinite(destination.y) || !std::isfinite(destination.z))
        return;
    // Game code repeats its destination every frame: a new path each time would never let one settle.
    // Once there, only a push away from it sends the agent back.
    if (hasDestination_ && glm::distance(destination, requested_) < kSameDestination &&
        (!arrived_ || glm::distance(gameObject()->Position(), destination_) < kPushedAway))
        return;
    requested_ = destination;
    destination_ = destination;
    hasDestination_ = true;
    arrived_ = false;
    // Before its first frame the request waits for the agent to be placed.
    if (registered_) host().navigation.RequestMove(*this);
}

float NavMeshAgent::RemainingDistance() const {
    if (!on_ || !hasDestination_ || arrived_) return 0.f;
    return host().navigation.RemainingDistance(*this);
}

void NavMeshAgent::SetOn(bool on) {
    if (on == on_) return;
    on_ = on;
    Navigation& navigation = host().navigation;
    if (!on) {
        // A path from before the break would be stale when it comes back.
        hasDestination_ = false;
        arrived_ = false;
        navigation.Leave(*this);
    } else if (registered_) {
        stranded_ = false;
        navigation.Attach(*this);
    }
}

} // namespace engine

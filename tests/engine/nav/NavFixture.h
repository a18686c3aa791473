#pragma once
// A host with floors, obstacles and agents made in code, stepped by hand.
#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/NavFloor.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "support/HostFixture.h"

namespace test {

class NavFixture : public HostFixture {
protected:
    engine::GameObject* Floor(glm::vec3 at, glm::vec3 size) {
        auto* o = Object("Floor");
        o->SetPosition(at);
        o->AddComponent<engine::NavFloor>()->size = size;
        return o;
    }
    engine::GameObject* Obstacle(glm::vec3 at, glm::vec3 size, float yawDegrees = 0.f) {
        auto* o = Object("Wall");
        o->SetPosition(at);
        o->SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.f, 1.f, 0.f)));
        o->AddComponent<engine::NavObstacle>()->size = size;
        return o;
    }
    engine::NavMeshAgent* Agent(glm::vec3 at, const std::string& name = "Person") {
        auto* o = Object(name);
        o->SetPosition(at);
        return o->AddComponent<engine::NavMeshAgent>();
    }
    // Builds the mesh, runs the creation steps and the first frame, in which agents are placed.
    void Begin() {
        host->Awake();
        Frames(1);
    }
    // Frames until every agent has nowhere left to go, calling `each` after every frame; false on timeout.
    bool WalkUntilArrived(std::initializer_list<engine::NavMeshAgent*> agents, float seconds,
                          const std::function<void()>& each = {}) {
        for (int frame = 0; frame < static_cast<int>(seconds / kStep); ++frame) {
            host->Frame(kStep);
            if (each) each();
            bool all = true;
            for (auto* a : agents) all = all && a->RemainingDistance() == 0.f;
            if (all) return true;
        }
        return false;
    }
    static glm::vec3 Pos(const engine::NavMeshAgent* a) { return a->gameObject()->Position(); }
    static float FlatDistance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

} // namespace test

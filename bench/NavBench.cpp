// One navigation step of a studio-sized crowd: people walking between random points on a large floor
// with desks and walls in the way.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Host.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr float kHalfFloor = 30.f;  // a 60 m x 60 m floor

struct Crowd {
    engine::PreferenceStore prefs = engine::PreferenceStore::InMemory();
    engine::ResourceStore resources{"unused"};
    std::unique_ptr<engine::Host> host = std::make_unique<engine::Host>(prefs, resources, 11);
    std::vector<engine::NavMeshAgent*> agents;

    explicit Crowd(int count) {
        auto& scene = host->scene;
        scene.CreateObject("Floor")->AddComponent<engine::NavFloor>()->size = {2 * kHalfFloor, 0.f, 2 * kHalfFloor};
        // A grid of desks, and walls with gaps between rooms.
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j) {
                auto* desk = scene.CreateObject("Desk");
                desk->SetPosition({i * 10.f + 2.5f, 0.5f, j * 10.f + 2.5f});
                desk->AddComponent<engine::NavObstacle>()->size = {2.f, 1.f, 1.f};
            }
        for (int i = -1; i <= 1; ++i) {
            auto* wall = scene.CreateObject("Wall");
            wall->SetPosition({i * 15.f, 1.5f, 0.f});
            wall->AddComponent<engine::NavObstacle>()->size = {0.3f, 3.f, 40.f};
        }
        for (int i = 0; i < count; ++i) {
            auto* person = scene.CreateObject("Person");
            person->SetPosition(RandomPoint());
            agents.push_back(person->AddComponent<engine::NavMeshAgent>());
        }
        host->Awake();
        host->Frame(kStep);  // first frame: the agents join the crowd
        for (auto* a : agents) a->SetDestination(RandomPoint());
        // Past the first burst of path requests, into steady walking.
        for (int i = 0; i < 120; ++i) host->navigation.Step(kStep);
    }
    glm::vec3 RandomPoint() {
        return {host->random.Range(-kHalfFloor, kHalfFloor), 0.f, host->random.Range(-kHalfFloor, kHalfFloor)};
    }
    void Retarget() {
        for (auto* a : agents)
            if (a->RemainingDistance() == 0.f) a->SetDestination(RandomPoint());
    }
};

void NavigationStep(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    long steps = 0;
    for (auto _ : state) {
        crowd.host->navigation.Step(kStep);
        if (++steps % 60 == 0) {
            state.PauseTiming();
            crowd.Retarget();
            state.ResumeTiming();
        }
    }
    state.counters["agents"] = static_cast<double>(crowd.host->navigation.AgentCount());
}
BENCHMARK(NavigationStep)->Arg(12)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

// One whole frame of the game: people walking on the navmesh, loafing between waiting points and
// working at equipment, with every component's step, routine and the crowd.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/Host.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"
#include "game/Game.h"
#include "game/people/Human.h"
#include "game/rooms/Equipment.h"

namespace {

constexpr float kStep = 1.f / 60.f;

using Json = nlohmann::ordered_json;

// Nothing here checks the shape: pos must arrive as a three-number array and components as an
// array of objects. The JSON library turns a brace list made up of pairs with a string first into
// an object, so a single component still needs the extra outer pair of braces to stay an array.
Json Obj(int id, const std::string& name, Json pos, Json components, Json children = Json::array()) {
    return {{"id", id}, {"name", name}, {"position", pos}, {"components", components}, {"children", children}};
}

// A 60 m square studio with a gym of treadmills, waiting points and `people` members.
std::string StudioText(int people) {
    // Id 1 is kept for the root, which is built last; the pre-increment gives the children 2 and
    // up.
    int id = 1;
    Json children = Json::array();
    children.push_back(Obj(++id, "Floor", {0, 0, 0}, {{{"type", "NavFloor"}, {"size", {60, 0, 60}}}}));
    children.push_back(Obj(++id, "Gym", {0, 0, 0}, {{{"type", "Room"}, {"TypeThisRoom", "gym"}, {"Purchased", true}}}));
    Json points = Json::array();
    // The points alternate between two rows at z = -20 and z = 20, with x running from -25 to
    // 24.5, so a walk between rows crosses the floor.
    for (int i = 0; i < 12; ++i) {
        const std::string name = "Point" + std::to_string(i);
        children.push_back(Obj(++id, name, {-25 + 4.5 * i, 0, (i % 2) ? 20 : -20}, Json::array()));
        // References are written as paths from the root, so they must follow any change to the
        // root's name or a child's name.
        points.push_back("@Studio/" + name);
    }
    // One machine for two people, as Assign sends every second person to one; the floor of 1
    // covers a crowd of 0 or 1.
    const int machines = people / 2 > 0 ? people / 2 : 1;
    // Rows of 25, two metres apart: machine 30 is column 5 of row 1, at x = -14, z = -8.
    for (int i = 0; i < machines; ++i)
        children.push_back(Obj(++id, "Treadmill" + std::to_string(i), {-24 + (i % 25) * 2.0, 0, -10 + (i / 25) * 2.0},
                               {{{"type", "Equipment"}, {"Id", "treadmill"}, {"Purchased", true},
                                 {"AnimationName", "An_Run"}, {"SelfRoomController", "@Studio/Gym"}}}));
    for (int i = 0; i < people; ++i) {
        // A person's NMA and _Animator both name the person's own object, which carries those two
        // components.
        const std::string path = "@Studio/Person" + std::to_string(i);
        children.push_back(Obj(++id, "Person" + std::to_string(i), {-20 + (i % 40), 0, 5 + (i / 40) * 0.8},
                               {{{"type", "NavMeshAgent"}},
                                {{"type", "Animator"}},
                                {{"type", "Human"}, {"CurrentState", "Loaf"},
                                 {"NMA", path}, {"_Animator", path}, {"IdleAnimationName", {"An_Idle"}}}}));
    }
    // The seven waiting lists share the same twelve points.
    Json root = Obj(1, "Studio", {0, 0, 0},
                    {{{"type", "GameController"}, },
                     {{"type", "RoomsController"}},
                     {{"type", "EquipmentController"}},
                     {{"type", "NewbiesController"}},
                     {{"type", "LocationController"}, {"AllLoafInsidePoint", points}, {"AllWaitInterviewPoints", points},
                      {"AllWaitcCastingPoints", points}, {"AllWaitKithcenPoints", points},
                      {"AllWaitGymPoints", points}, {"AllWaitDanceRoomPoints", points},
                      {"AllWaitBedroomPoints", points}}},
                    children);
    return Json{{"objects", {root}}}.dump();
}

// A built scene already in full swing, so that the benchmark loop times neither loading nor the
// first rush of people setting off. The people and machines are looked up and paired only after
// two seconds of frames, and ten more seconds follow the pairing.
struct Studio {
    engine::PreferenceStore prefs = engine::PreferenceStore::InMemory();
    engine::ResourceStore resources{TS_DATA_DIR "/Resources"};
    std::unique_ptr<engine::Host> host;

    explicit Studio(int people) {
        host = std::make_unique<engine::Host>(prefs, resources, 5);
        engine::ComponentRegistry registry;
        game::RegisterComponents(registry);
        engine::LoadScene(host->scene, registry, "bench", StudioText(people));
        host->Awake();
        for (auto* h : host->scene.FindComponents<game::Human>()) h->PassedCasting = true;  // members, not guests
        for (int i = 0; i < 120; ++i) host->Frame(kStep);  // equipment bound, people on their way
        humans = host->scene.FindComponents<game::Human>();
        machines = host->scene.FindComponents<game::Equipment>();
        Assign();
        for (int i = 0; i < 600; ++i) host->Frame(kStep);  // into steady walking and working
    }
    // Every other person is sent to a machine, as the day schedule would; the others loaf.
    void Assign() {
        // Person i goes with machine i / 2: with 12 people, 0, 2, 4 up to 10 get machines 0 to 5.
        // The second bound matters for odd counts, where 3 people share one machine and person 2
        // would index past the end.
        for (std::size_t i = 0; i < humans.size() && i / 2 < machines.size(); i += 2)
            if (!humans[i]->SelectedEquipmentPlace && !machines[i / 2]->IsBusy)
                humans[i]->SelectedEquipmentPlace = machines[i / 2];
    }
    // Raw pointers into the host's scene, looked up once by the constructor; they are of no use
    // after the host is gone.
    std::vector<game::Human*> humans;
    std::vector<game::Equipment*> machines;
    // The host goes first, while the stores it was built with and the two lists still exist.
    ~Studio() {
        host.reset();
    }
};

// Building and warming up the studio happen before the loop and stay out of the measured time.
void BM_FrameStep(benchmark::State& state) {
    Studio studio(static_cast<int>(state.range(0)));
    long frame = 0;
    for (auto _ : state) {
        studio.host->Frame(kStep);
        // Once per 60 frames, one game second, people who have come free are sent back to
        // machines, with the clock stopped so that the pairing is not measured.
        if (++frame % 60 == 0) {
            state.PauseTiming();
            studio.Assign();
            state.ResumeTiming();
        }
    }
    state.counters["people"] = static_cast<double>(state.range(0));
    int working = 0;
    for (auto* e : studio.host->scene.FindComponents<game::Equipment>()) working += e->CurrentSpeaker ? 1 : 0;
    state.counters["at_machines"] = working;  // a frame of idle people would measure nothing
}
BENCHMARK(BM_FrameStep)->Arg(12)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

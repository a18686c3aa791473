// The whole game as the headless front end runs it: data/Scenes/Studio.json through app::GameSession,
// with every room and piece of equipment bought, the tutorial done and a full team. One frame step, one
// game day, the start-up to the first frame, and a flush of every key of the save.
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/GameSession.h"
#include "bench/support/FullStudioSave.h"
#include "engine/storage/PreferenceStore.h"
#include "game/people/Human.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

constexpr int kDayFrames = 440 * 60;    // the day schedule's 440 s at 60 steps a second
constexpr int kWarmUpFrames = 60 * 60;  // a game minute: the team spread over the rooms and working

struct FullStudio {
    fs::path dir = ScratchDir("studio");
    std::unique_ptr<app::GameSession> session;

    FullStudio() {
        MakeFullStudioSave(dir);
        session = std::make_unique<app::GameSession>(SessionOptions(dir));
        if (!session->Start()) throw std::runtime_error(session->Error());
        for (int i = 0; i < kWarmUpFrames; ++i) session->Frame(kStep);
    }
    ~FullStudio() {
        session.reset();
        fs::remove_all(dir);
    }
    int People() { return static_cast<int>(session->Host().scene.FindComponents<game::Human>().size()); }
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StudioFrameStep(benchmark::State& state) {
    FullStudio studio;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) studio.session->Frame(kStep);
    const double perFrame = SecondsSince(start) / static_cast<double>(state.iterations());
    state.counters["people"] = studio.People();
    // The share of a 60 Hz frame (16.7 ms) that goes to the game, in percent.
    state.counters["frame_pct"] = 100.0 * perFrame / (1.0 / 60.0);
}
BENCHMARK(BM_StudioFrameStep)->Unit(benchmark::kMicrosecond);

void BM_StudioGameDay(benchmark::State& state) {
    FullStudio studio;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (int i = 0; i < kDayFrames; ++i) studio.session->Frame(kStep);
    // Game seconds per wall second: how many times faster than real time a day runs.
    state.counters["x_real_time"] = kDayFrames * kStep * static_cast<double>(state.iterations()) / SecondsSince(start);
    state.counters["people"] = studio.People();
}
BENCHMARK(BM_StudioGameDay)->Unit(benchmark::kMillisecond)->Iterations(3);

// From nothing to the end of the first frame: the save opened, tables and scene loaded, the navmesh
// built, every creation and first-frame step run.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    const fs::path dir = ScratchDir("start");
    MakeFullStudioSave(dir);
    for (auto _ : state) {
        auto session = std::make_unique<app::GameSession>(SessionOptions(dir));
        if (!session->Start()) {
            state.SkipWithError(session->Error().c_str());
            break;
        }
        session->Frame(kStep);
        state.PauseTiming();
        session.reset();  // the quit's save is no part of the start
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

// Every key of the full studio's save changed, then one flush. Arg 0: in memory (/dev/shm), the cost
// of SQLite itself; arg 1: on the disk of the temporary directory, with its sync.
void BM_SaveFlushEveryKey(benchmark::State& state) {
    const fs::path dir = ScratchDir(state.range(0) ? "flush-disk" : "flush", state.range(0) != 0);
    MakeFullStudioSave(dir);
    const auto keys = SavedKeys(dir / "save.db");
    auto store = engine::PreferenceStore::Open((dir / "save.db").string(), nullptr);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (const auto& key : keys) store.SetInt(key, round);
        state.ResumeTiming();
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
    state.counters["keys"] = static_cast<double>(keys.size());
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveFlushEveryKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// The whole game as the headless front end runs it: data/Scenes/Studio.json through app::GameSession,
// with every room and piece of equipment bought, the tutorial done and a full team. One frame step, one
// game day, the start-up to the first frame, and a flush of every key of the save.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "app/GameSession.h"
#include "engine/storage/PreferenceStore.h"
#include "game/people/Human.h"

namespace {

namespace fs = std::filesystem;

constexpr float kStep = 1.f / 60.f;
constexpr int kDayFrames = 440 * 60;  // the day schedule's 440 s at 60 steps a second
constexpr int kFullTeam = 11;         // with every room bought, team and candidates stay below 12
constexpr int kWarmUpFrames = 60 * 60;  // a game minute: the team spread over the rooms and working

// Scratch files in memory where there is one, so the disk's sync does not blur the game's own cost.
fs::path ScratchDir(const std::string& name, bool onDisk = false) {
    const bool shm = !onDisk && fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0;
    fs::path dir = (shm ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                   ("ts-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(dir);
    return dir;
}

app::Options SessionOptions(const fs::path& dir) {
    app::Options options;
    options.headless = true;
    options.dataDir = TS_DATA_DIR;
    options.savePath = (dir / "save.db").string();
    options.logPath = (dir / "game.log").string();
    return options;
}

// Runs SQL on a save, as a player's earlier runs would have left it.
void Sql(const fs::path& save, const std::string& sql) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(save.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    const std::string error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    if (!ok) throw std::runtime_error(save.string() + ": " + error);
}

std::vector<std::string> SavedKeys(const fs::path& save) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open(save.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return keys;
}

// A save of a studio that has bought everything: every purchase key the game wrote on a first start
// set to 1, the tutorial done and a full team.
void MakeFullStudioSave(const fs::path& dir) {
    {
        app::GameSession first(SessionOptions(dir));
        if (!first.Start()) throw std::runtime_error(first.Error());
        first.Frame(kStep);
        first.Quit();
    }
    Sql(dir / "save.db", "UPDATE prefs SET value = 1 WHERE key LIKE 'Purchased\\_%' ESCAPE '\\';"
                         "INSERT OR REPLACE INTO prefs VALUES ('TutorComplete', 'int', 1);"
                         "INSERT OR REPLACE INTO prefs VALUES ('CountHumanPassedCasting', 'int', " +
                             std::to_string(kFullTeam) + ");"
                         "INSERT OR REPLACE INTO prefs VALUES ('CurrentCountMoney', 'string', '1000000');");
}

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

void BM_StudioFrameStep(benchmark::State& state) {
    FullStudio studio;
    for (auto _ : state) studio.session->Frame(kStep);
    state.counters["people"] = studio.People();
    // A 60 Hz frame is 16.7 ms; this share of it goes to the game.
    state.counters["frame_%"] = benchmark::Counter(
        1.0 / 6000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StudioFrameStep)->Unit(benchmark::kMicrosecond);

void BM_StudioGameDay(benchmark::State& state) {
    FullStudio studio;
    for (auto _ : state)
        for (int i = 0; i < kDayFrames; ++i) studio.session->Frame(kStep);
    // Game seconds per wall second: how many times faster than real time a day runs.
    state.counters["x_real_time"] = benchmark::Counter(kDayFrames * kStep, benchmark::Counter::kIsIterationInvariantRate);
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

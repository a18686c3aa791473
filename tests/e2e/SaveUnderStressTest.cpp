// The save of the real binary under stress: killed at random moments while it pauses and resumes, and
// started on a save file that was cut short or overwritten.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace {

namespace fs = std::filesystem;

// Each pause flushes; a run flushes every 2 s of game time, far more often than a player would.
constexpr int kPausePeriodFrames = 120;
constexpr int kPauses = 30;
constexpr int kKillsPerSeries = 25;  // four series of kills, 100 in all, each on its own save
constexpr double kDebugAmount = 10000.0;  // what keys 2 and 3 add

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A memory-backed directory where there is one: a kill is no power cut, so the disk's sync adds nothing
// but minutes.
fs::path ScratchRoot() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return ::testing::TempDir();
}

class SaveUnderStress : public ::testing::Test {
protected:
    void SetUp() override {
        // Parameterised names hold a slash; one flat directory per test is what TearDown removes.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir = ScratchRoot() / ("ts-save-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path save() const { return dir / "save.db"; }

    std::vector<std::string> Args(const std::vector<std::string>& extra) const {
        std::vector<std::string> args = {TS_GAME_BINARY,   "--headless", "--save",       save().string(),
                                         "--log",          (dir / "game.log").string(), "--dump-state",
                                         (dir / "dump.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    pid_t Start(const std::vector<std::string>& extra) const {
        const auto args = Args(extra);
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            const int err = ::open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, STDERR_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }

    int Run(const std::vector<std::string>& extra) const {
        const pid_t pid = Start(extra);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
};

struct Saved {
    std::string integrity;
    std::map<std::string, std::string> values;  // every key, as text
    int unreadable = 0;                          // rows whose value does not match their type
};

// Reads the save the way any SQLite client would, so a hot journal from the kill is rolled back first.
Saved ReadSave(const fs::path& path) {
    Saved saved;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        saved.integrity = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return saved;
    }
    auto query = [&](const char* sql, auto&& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            saved.integrity += std::string(" | ") + sqlite3_errmsg(db);
            return;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
        sqlite3_finalize(statement);
    };
    auto text = [](sqlite3_stmt* s, int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return std::string(t ? t : "");
    };
    query("PRAGMA integrity_check", [&](sqlite3_stmt* s) { saved.integrity += text(s, 0); });
    query("SELECT key, type, value, typeof(value) FROM prefs", [&](sqlite3_stmt* s) {
        const std::string type = text(s, 1), storage = text(s, 3);
        const bool fits = (type == "int" && storage == "integer") || (type == "string" && storage == "text") ||
                          (type == "float" && (storage == "real" || storage == "integer"));
        if (!fits) ++saved.unreadable;
        saved.values[text(s, 0)] = text(s, 2);
    });
    sqlite3_close(db);
    return saved;
}

double Number(const Saved& saved, const std::string& key, double fallback) {
    auto it = saved.values.find(key);
    return it == saved.values.end() ? fallback : std::stod(it->second);
}

bool SetTutorialDone(const fs::path& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('TutorComplete', 'int', 1)",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Keys 2 and 3 go down in the same frame before every pause, so every flush of the wallet adds the same
// number of presses to both balances; a save holding money of one flush and audience of another shows
// as a different count of presses.
class KilledRun : public SaveUnderStress, public ::testing::WithParamInterface<unsigned> {};

TEST_P(KilledRun, TheSaveOpensWholeWithOneFlushEveryTime) {
    std::ostringstream script;
    for (int p = 0; p < kPauses; ++p) {
        const int base = p * kPausePeriodFrames;
        script << base + 10 << " key 2\n" << base + 10 << " key 3\n";
        script << base + 60 << " pause\n" << base + 61 << " resume\n";
    }
    WriteText(dir / "input.txt", script.str());
    const std::vector<std::string> args = {"--frames", "100000000", "--input", (dir / "input.txt").string()};

    // How long a whole script takes here, so the kills spread over it on any machine.
    const auto started = std::chrono::steady_clock::now();
    {
        const pid_t pid = Start({"--frames", std::to_string(kPauses * kPausePeriodFrames), "--input",
                                 (dir / "input.txt").string()});
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(dir / "err.txt");
    }
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    // Past the tutorial, which holds the money at its welcome amount.
    ASSERT_TRUE(SetTutorialDone(save()));

    std::mt19937 random(GetParam());
    std::uniform_int_distribution<long> moment(0, span.count());
    const Saved start = ReadSave(save());
    double money = Number(start, "CurrentCountMoney", 1000.0), audience = Number(start, "CurrentCountAudience", 0.0);
    int killedWhileRunning = 0;
    for (int kill = 0; kill < kKillsPerSeries; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t pid = Start(args);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++killedWhileRunning;

        const std::string err = ReadText(dir / "err.txt");
        EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
        if (!fs::exists(save())) continue;  // killed before the store made the file
        const Saved saved = ReadSave(save());
        ASSERT_EQ(saved.integrity, "ok");
        EXPECT_EQ(saved.unreadable, 0);
        const double nowMoney = Number(saved, "CurrentCountMoney", money);
        const double nowAudience = Number(saved, "CurrentCountAudience", audience);
        // Never behind the last run's save; the rest the same number of presses on both balances.
        ASSERT_GE(nowMoney, money);
        ASSERT_GE(nowAudience, audience);
        ASSERT_EQ(std::floor((nowMoney - money) / kDebugAmount), std::floor((nowAudience - audience) / kDebugAmount))
            << "money " << nowMoney << ", audience " << nowAudience;
        money = nowMoney;
        audience = nowAudience;
    }
    EXPECT_EQ(killedWhileRunning, kKillsPerSeries);
    EXPECT_GT(money, 1000.0) << "no kill came after a flush";
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();

    // The last killed save still starts the game as it stands.
    ASSERT_EQ(Run({"--frames", "1"}), 0) << ReadText(dir / "err.txt");
    const auto dump = nlohmann::json::parse(ReadText(dir / "dump.json"));
    EXPECT_EQ(dump["wallet"]["money"].get<double>(), money);
    EXPECT_EQ(dump["wallet"]["audience"].get<double>(), audience);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KilledRun, ::testing::Values(20261223u, 7u, 1234567u, 99u));

struct Damage {
    const char* name;
    void (*apply)(std::string& bytes);
};

class DamagedSave : public SaveUnderStress, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSave, IsSetAsideAndTheGameStartsFreshSayingSo) {
    ASSERT_EQ(Run({"--frames", "1"}), 0) << ReadText(dir / "err.txt");
    ASSERT_TRUE(SetTutorialDone(save()));
    WriteText(dir / "keys.txt", "5 key 2\n");
    ASSERT_EQ(Run({"--frames", "10", "--input", (dir / "keys.txt").string()}), 0) << ReadText(dir / "err.txt");
    std::string bytes = ReadText(save());
    ASSERT_GT(bytes.size(), 4096u);
    GetParam().apply(bytes);
    WriteText(save(), bytes);

    ASSERT_EQ(Run({"--frames", "10"}), 0) << ReadText(dir / "err.txt");
    const std::string err = ReadText(dir / "err.txt");
    EXPECT_NE(err.find("Save file " + save().string() + " is damaged"), std::string::npos) << err;
    EXPECT_NE(err.find("started a fresh save"), std::string::npos) << err;
    EXPECT_NE(ReadText(dir / "game.log").find("is damaged"), std::string::npos);
    const auto dump = nlohmann::json::parse(ReadText(dir / "dump.json"));
    EXPECT_EQ(dump["wallet"]["money"].get<double>(), 1000.0);

    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("save.db.damaged-", 0) == 0) {
            ++aside;
            EXPECT_EQ(ReadText(entry.path()), bytes) << "the damaged file must be kept as it was";
        }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(ReadSave(save()).integrity, "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedSave,
    ::testing::Values(Damage{"CutShort", [](std::string& b) { b.resize(b.size() / 2 + 100); }},
                      Damage{"OverwrittenWithGarbage",
                             [](std::string& b) {
                                 std::mt19937 random(5);
                                 for (auto& c : b) c = static_cast<char>(random());
                             }},
                      Damage{"PagesAfterTheHeaderOverwritten",
                             [](std::string& b) {
                                 for (std::size_t i = 100; i < b.size(); ++i) b[i] = static_cast<char>(0xA5);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

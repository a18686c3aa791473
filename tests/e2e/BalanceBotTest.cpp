// The balance bot through the real binary: an hour of the studio played by taps, and what its purchases
// file says about the economy's pace.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

constexpr long kFramesPerMinute = 60 * 60;
constexpr double kHour = 3600.0;

struct Row {
    double time = 0;
    std::string event, what, price;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int RunGame(const std::string& args, const fs::path& err) {
    const std::string cmd = std::string(TS_GAME_BINARY) + " " + args + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One fresh hour, shared by the checks below: it is the slow part.
class BalanceBot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = fs::path(::testing::TempDir()) / ("bot-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path d = dir;
        exitCode = RunGame("--bot --purchases " + (d / "purchases.csv").string() + " --save " + (d / "save.db").string() +
                               " --log " + (d / "game.log").string() + " --dump-state " + (d / "dump.json").string() +
                               " --frames " + std::to_string(60 * kFramesPerMinute),
                           d / "err.txt");
        std::istringstream lines(ReadText(d / "purchases.csv"));
        std::getline(lines, header);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> cells;
            std::stringstream cellStream(line);
            for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
            if (line.back() == ',') cells.emplace_back();
            Row row;
            if (cells.size() == 4) row = {std::stod(cells[0]), cells[1], cells[2], cells[3]};
            else row.event = "malformed: " + line;
            rows.push_back(row);
        }
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    void SetUp() override { ASSERT_EQ(exitCode, 0) << ReadText(dir / "err.txt"); }

    static double TutorialEnd() {
        for (const Row& r : rows)
            if (r.event == "tutorial_complete") return r.time;
        return -1;
    }

    static inline fs::path dir;
    static inline int exitCode = -1;
    static inline std::string header;
    static inline std::vector<Row> rows;
};

TEST_F(BalanceBot, WritesOneWellFormedRowPerPurchase) {
    EXPECT_EQ(header, "time_s,event,what,price");
    ASSERT_FALSE(rows.empty());
    const std::set<std::string> kinds{"tutorial_complete", "room", "equipment", "room_upgrade", "equipment_upgrade"};
    double last = 0;
    int tutorials = 0;
    for (const Row& r : rows) {
        EXPECT_TRUE(kinds.count(r.event)) << r.event;
        EXPECT_GE(r.time, last) << r.event << " " << r.what;
        last = r.time;
        if (r.event == "tutorial_complete") {
            ++tutorials;
            EXPECT_TRUE(r.what.empty());
        } else {
            EXPECT_FALSE(r.what.empty());
            EXPECT_GT(std::stod(r.price), 0.0) << r.what;
        }
    }
    EXPECT_EQ(tutorials, 1);
    // The tutorial's own lessons: the casting room, then the spotlight.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].event + " " + rows[0].what, "room casting");
    EXPECT_EQ(rows[1].event + " " + rows[1].what, "equipment spotlight");
    EXPECT_EQ(rows[2].event, "tutorial_complete");
}

TEST_F(BalanceBot, FirstPurchaseAfterTheTutorialComesWithinTwoMinutes) {
    const double end = TutorialEnd();
    ASSERT_GE(end, 0);
    double first = -1;
    for (const Row& r : rows)
        if (r.event != "tutorial_complete" && r.time > end) {
            first = r.time;
            break;
        }
    ASSERT_GE(first, 0) << "nothing bought after the tutorial";
    EXPECT_LE(first - end, 120.0);
}

TEST_F(BalanceBot, NoPauseLongerThanFiveMinutesBetweenPurchasesInTheFirstHour) {
    double last = -1;
    for (const Row& r : rows) {
        if (r.event == "tutorial_complete" || r.time > kHour) continue;
        if (last >= 0) {
            EXPECT_LE(r.time - last, 300.0) << "before " << r.event << " " << r.what << " at " << r.time;
        }
        last = r.time;
    }
    ASSERT_GE(last, 0);
    EXPECT_LE(kHour - last, 300.0) << "nothing bought in the hour's last five minutes";
}

TEST_F(BalanceBot, AllSixRoomsAreBoughtWithinTheHour) {
    const auto dump = nlohmann::json::parse(ReadText(dir / "dump.json"));
    ASSERT_EQ(dump["rooms"].size(), 6u);
    for (const auto& room : dump["rooms"]) EXPECT_TRUE(room["purchased"].get<bool>()) << room["type"];
}

TEST(BalanceBotOptions, BadPurchasesOptionsStopBeforeTheRun) {
    const fs::path d = fs::path(::testing::TempDir()) / ("bot-options-" + std::to_string(::getpid()));
    fs::create_directories(d);
    const struct {
        std::string args, message;
    } cases[] = {
        {"--bot", "--bot needs --purchases FILE"},
        {"--purchases p.csv", "--purchases is for --bot"},
        {"--bot --purchases " + (d / "no" / "such" / "dir" / "p.csv").string(), "cannot write the purchases file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunGame(c.args + " --frames 5 --save " + (d / "save.db").string() + " --log " + (d / "log").string(),
                          d / "err.txt"),
                  2)
            << c.args;
        EXPECT_NE(ReadText(d / "err.txt").find(c.message), std::string::npos) << c.args << ": " << ReadText(d / "err.txt");
    }
    fs::remove_all(d);
}

} // namespace

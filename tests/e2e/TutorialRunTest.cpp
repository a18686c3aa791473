// The studio scene played headless as a player plays it: the tutorial by taps on what a player taps, then
// the studio left to run.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr long kFramesPerMinute = 60 * 60;

// The continue control, the locked casting room and its buy button, the bought casting room, the
// spotlight's entry and its buy button. The finger goes where the hand points, as a player's would: the
// hand's picture lies over the entry ("@Canvas/RoomWindow/List/spotlight").
constexpr const char* kTutorialTaps = R"(# the tutorial, as a player plays it
60 tap @Canvas/Tutorial/Panel/Bubble/Continue
120 tap @Canvas/Tutorial/Panel/Bubble/Continue
180 tap @Studio/Rooms/Casting/Tap
240 tap @Canvas/BuyRoomWindow/Buy
480 tap @Studio/Rooms/Casting/Tap
540 tap @Canvas/Tutorial/Panel/Bubble/Continue
600 tap @Canvas/Tutorial/Panel/Bubble/Continue
660 tap @Canvas/Tutorial/Panel/Bubble/Continue
720 tap @Canvas/Tutorial/Panel/Bubble/Continue
780 tap @Canvas/Tutorial/Panel/Bubble/Continue
900 tap @Canvas/Hand
960 tap @Canvas/RoomWindow/Equipment/Buy
1080 tap @Canvas/Tutorial/Panel/Bubble/Continue
2600 tap @Canvas/Tutorial/Panel/Bubble/Continue
2660 tap @Canvas/Tutorial/Panel/Bubble/Continue
)";
constexpr long kTutorialFrames = 3000;

class TutorialRun : public test::RunFolder {
protected:
    void SetUp() override {
        RunFolder::SetUp();
        Write("taps.txt", kTutorialTaps);
    }
    nlohmann::json Dump() const { return nlohmann::json::parse(Read("dump.json")); }

    int Run(const std::string& args) const {
        const std::string cmd = std::string(TS_GAME_BINARY) + " --headless --save " + Path("save.db") + " --log " +
                                Path("game.log") + " --dump-state " + Path("dump.json") + " --events " +
                                Path("events.jsonl") + " " + args + " 2>" + Path("err.txt");
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The step numbers of the "TutorStep" events the analytics file got, in order; the file is then cleared.
    std::vector<int> TakeTutorSteps() const {
        std::vector<int> steps;
        std::istringstream lines(Read("events.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            const auto event = nlohmann::json::parse(line);
            if (event["name"] == "TutorStep") steps.push_back(static_cast<int>(event["value"].get<double>()));
        }
        fs::remove(dir / "events.jsonl");
        return steps;
    }
    int PlayTutorial(long frames) const {
        return Run("--frames " + std::to_string(frames) + " --input " + Path("taps.txt"));
    }
};

TEST_F(TutorialRun, PlayedByTapsItEndsCompleteAndNeverRunsAgain) {
    ASSERT_EQ(PlayTutorial(kTutorialFrames), 0) << Read("err.txt");
    auto dump = Dump();
    EXPECT_EQ(dump["tutorial"]["step"], 19);
    EXPECT_EQ(dump["tutorial"]["complete"], true);
    EXPECT_EQ(dump["tutorial"]["can_move"], false);  // nothing lies past the last step
    EXPECT_GE(dump["team_size"], 3);
    bool castingBought = false;
    for (const auto& room : dump["rooms"])
        if (room["type"] == "casting") castingBought = room["purchased"];
    EXPECT_TRUE(castingBought);
    bool spotlightBought = false;
    for (const auto& piece : dump["equipment"])
        if (piece["id"] == "spotlight") spotlightBought = piece["purchased"];
    EXPECT_TRUE(spotlightBought);
    // The analytics heard the start, each continue (with the step it led to) and the script's own steps;
    // the window's lesson repeats its step while it lasts.
    auto steps = TakeTutorSteps();
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19}));

    ASSERT_EQ(Run("--frames 120"), 0) << Read("err.txt");
    dump = Dump();
    EXPECT_EQ(dump["tutorial"]["step"], 0);
    EXPECT_EQ(dump["tutorial"]["complete"], true);
    EXPECT_TRUE(TakeTutorSteps().empty());
}

TEST_F(TutorialRun, UnfinishedTutorialStartsAgainAtTheWelcome) {
    ASSERT_EQ(PlayTutorial(800), 0) << Read("err.txt");  // the room window's lessons
    EXPECT_EQ(Dump()["tutorial"]["step"], 11);
    ASSERT_EQ(Run("--frames 30"), 0) << Read("err.txt");
    EXPECT_EQ(Dump()["tutorial"]["step"], 1);
    EXPECT_EQ(Dump()["tutorial"]["complete"], false);
}

// After the tutorial, half an hour of the studio on its own: candidates come and are cast, members work
// at the equipment, the day pays the rooms, and nothing in the log reports a fault.
TEST_F(TutorialRun, HalfAnHourAfterTheTutorialTheStudioRunsByItself) {
    ASSERT_EQ(PlayTutorial(kTutorialFrames + 30 * kFramesPerMinute), 0) << Read("err.txt");
    const auto dump = Dump();
    ASSERT_EQ(dump["tutorial"]["step"], 19);
    const int castings = dump["team_size"].get<int>() - 3;  // beyond the tutorial's three members
    EXPECT_GE(castings, 1);

    const std::string log = Read("game.log");
    double dayMoney = 0;
    int dayPayments = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("money ", 0) == 0) {
            dayMoney += std::stod(line.substr(6));
            ++dayPayments;
        }
    EXPECT_GT(dayPayments, 0);
    EXPECT_GT(dayMoney, 0);

    // What the equipment paid: everything earned past the welcome's 1000 (spent in part on the casting room
    // and the spotlight) that neither the day nor the castings account for.
    const auto casting = nlohmann::json::parse(std::ifstream(TS_DATA_DIR "/Resources/Rooms/Casting.json"));
    const double castingPay = casting.at(0).value("Casting_income_money", 0.0);  // nothing is upgraded here
    EXPECT_GT(dump["wallet"]["money"].get<double>() - 1000.0, dayMoney + castings * castingPay);

    const std::regex fault(R"(error|fault|not found|no text for|passes by itself|does not exist|cannot|failed|damaged)",
                           std::regex::icase);
    std::istringstream again(log);
    for (std::string line; std::getline(again, line);) EXPECT_FALSE(std::regex_search(line, fault)) << line;
}

} // namespace

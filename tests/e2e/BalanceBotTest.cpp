// The balance bot through the real binary: an hour of the studio played by taps, and what its purchases
// file says about the economy's pace.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Plays the game through its bot, turns the purchases file into rows and judges the economy's pace
// from them. One test checks a single hour with several helpers that read the same run. Another
// plays a day and also hands the file to the balance model. A third expects bad options to be
// refused, and the last mixes random taps into the tutorial. The exit code is asserted before the
// rows are read, because a run that stopped early says nothing about pace. Each test works in a
// folder of its own, removed at the end if no assertion has left the test before.
constexpr long kFramesPerMinute = 60 * 60;
constexpr double kHour = 3600.0;

// One line of the purchases file. The price stays text because the tutorial's row has none; it is
// converted only where an amount is needed.
struct Row {
    double time = 0;
    std::string event, what, price;
};

// A file that is not there reads as empty text, so a run that wrote nothing ends up with an empty
// header and no rows.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives the exit code, or -1 if the command did not end by itself. Arguments go through the shell
// unquoted, so the paths in them must contain no blanks.
int RunGame(const std::string& args, const fs::path& err) {
    const std::string cmd = std::string(TS_GAME_BINARY) + " " + args + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// tools/balance.py's cheapest-first player beside the bot's purchases file: its exit code, and what it printed.
int CompareWithTheModel(const fs::path& purchases, const fs::path& out, std::string& report) {
    // The output file is named before 2>&1, so errors of the script land in the report as well and
    // can be shown when the comparison fails.
    const std::string cmd = std::string(TS_PYTHON) + " " + TS_BALANCE_MODEL + " --against " + purchases.string() + " >" +
                            out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    report = ReadText(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What one run left behind. The defaults stand for a run that failed: exit code -1, no rows and a
// null dump.
struct HourRun {
    int exitCode = -1;
    std::string err, header;
    std::vector<Row> rows;
    nlohmann::json dump;
};

// A fresh run of the bot for `hours`, as the game's own purchases file and state dump tell it.
HourRun PlayAnHour(const fs::path& d, int hours = 1) {
    HourRun run;
    // 60 minutes of 3600 frames make 216000 frames for one hour and 5184000 for a day; the long
    // constant keeps the product in a wide type.
    run.exitCode = RunGame("--bot --purchases " + (d / "purchases.csv").string() + " --save " + (d / "save.db").string() +
                               " --log " + (d / "game.log").string() + " --dump-state " + (d / "dump.json").string() +
                               " --frames " + std::to_string(60L * hours * kFramesPerMinute),
                           d / "err.txt");
    run.err = ReadText(d / "err.txt");
    std::istringstream lines(ReadText(d / "purchases.csv"));
    std::getline(lines, run.header);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
        // Splitting with getline yields nothing after a final comma: "310.5,tutorial_complete,,"
        // gives three cells, and this adds the empty fourth.
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        Row row;
        // A line with any other number of cells becomes a row whose event is no known kind, so the
        // check of the kinds fails and shows the line.
        if (cells.size() == 4) row = {std::stod(cells[0]), cells[1], cells[2], cells[3]};
        else row.event = "malformed: " + line;
        run.rows.push_back(row);
    }
    // A start that was refused leaves no dump, and parsing empty text would throw before the exit
    // code could be reported.
    if (fs::exists(d / "dump.json")) run.dump = nlohmann::json::parse(ReadText(d / "dump.json"));
    return run;
}

void ExpectOneWellFormedRowPerPurchase(const HourRun& run) {
    EXPECT_EQ(run.header, "time_s,event,what,price");
    ASSERT_FALSE(run.rows.empty());
    const std::set<std::string> kinds{"tutorial_complete", "room", "equipment", "room_upgrade", "equipment_upgrade",
                                       "concert"};
    double last = 0;
    int tutorials = 0;
    for (const Row& r : run.rows) {
        EXPECT_TRUE(kinds.count(r.event)) << r.event;
        // Equal times are allowed, since several purchases may fall on the same moment.
        EXPECT_GE(r.time, last) << r.event << " " << r.what;
        last = r.time;
        // This row marks an event and not a purchase: it has no subject, and its empty price would
        // make stod throw.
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
    ASSERT_GE(run.rows.size(), 3u);
    EXPECT_EQ(run.rows[0].event + " " + run.rows[0].what, "room casting");
    EXPECT_EQ(run.rows[1].event + " " + run.rows[1].what, "equipment spotlight");
    EXPECT_EQ(run.rows[2].event, "tutorial_complete");
}

// Takes the first row later than the tutorial's end. With the end at 200 s and a purchase at 290 s
// the wait is 90 s, within the limit of 120.
void ExpectFirstPurchaseWithinTwoMinutesOfTheTutorial(const HourRun& run) {
    // -1 means not seen yet; both are asserted before the difference is taken.
    double end = -1, first = -1;
    for (const Row& r : run.rows) {
        if (r.event == "tutorial_complete") end = r.time;
        else if (end >= 0 && r.time > end) {
            first = r.time;
            break;
        }
    }
    ASSERT_GE(end, 0) << "the tutorial never ended";
    ASSERT_GE(first, 0) << "nothing bought after the tutorial";
    EXPECT_LE(first - end, 120.0);
}

// Measures the gaps between neighbouring purchases, then the gap up to the end of the hour. With
// the last two at 3000 s and 3290 s the gap of 290 s passes, but the 310 s left until 3600 fail.
void ExpectNoPauseLongerThanFiveMinutes(const HourRun& run) {
    double last = -1;
    for (const Row& r : run.rows) {
        // The end of the tutorial is no purchase and must not shorten a gap. Rows past the hour
        // are left out so that the closing check measures from the last one inside it.
        if (r.event == "tutorial_complete" || r.time > kHour) continue;
        // The first purchase has no predecessor, so the time before it is not judged here.
        if (last >= 0) {
            EXPECT_LE(r.time - last, 300.0) << "before " << r.event << " " << r.what << " at " << r.time;
        }
        last = r.time;
    }
    ASSERT_GE(last, 0);
    EXPECT_LE(kHour - last, 300.0) << "nothing bought in the hour's last five minutes";
}

void ExpectAllSixRoomsBought(const HourRun& run) {
    // The count comes first, because a loop over an empty list would pass without checking a room.
    ASSERT_EQ(run.dump["rooms"].size(), 6u);
    for (const auto& room : run.dump["rooms"]) EXPECT_TRUE(room["purchased"].get<bool>()) << room["type"];
}

// The hour is the slow part, so one run answers every question about the economy's pace.
TEST(BalanceBot, AnHourOfGreedyPlayKeepsThePaceAndBuysEveryRoom) {
    const fs::path d = fs::path(::testing::TempDir()) / ("bot-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    const HourRun run = PlayAnHour(d);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    {
        // The trace names the question in a failure. An ASSERT inside a helper leaves only that
        // helper, so the other questions are still answered.
        SCOPED_TRACE("one well-formed row per purchase");
        ExpectOneWellFormedRowPerPurchase(run);
    }
    {
        SCOPED_TRACE("the first purchase after the tutorial");
        ExpectFirstPurchaseWithinTwoMinutesOfTheTutorial(run);
    }
    {
        SCOPED_TRACE("pauses between purchases");
        ExpectNoPauseLongerThanFiveMinutes(run);
    }
    {
        SCOPED_TRACE("rooms bought within the hour");
        ExpectAllSixRoomsBought(run);
    }
    fs::remove_all(d);
}

// A day of the bot: something with effect every five minutes, more spent in each four hours than in the
// four before, the first concert in its second or third hour, nothing bought past a table's end, and the
// balance model agreeing with it on when each room is bought and on each hour's spending.
TEST(BalanceBot, ADayOfGreedyPlayKeepsBuyingHoldsConcertsAndSpendsMoreEachFourHours) {
    const fs::path d = fs::path(::testing::TempDir()) / ("bot-day-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    const HourRun run = PlayAnHour(d, 24);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    double last = -1, firstConcert = -1;
    // Six blocks of four hours each, holding the money spent in them.
    std::vector<double> blocks(6, 0.0);
    for (const Row& r : run.rows) {
        if (r.event == "tutorial_complete") continue;
        if (last >= 0) {
            EXPECT_LE(r.time - last, 300.0) << "before " << r.event << " " << r.what << " at " << r.time;
        }
        last = r.time;
        // Concerts count as something happening, so they end a pause above, but their price is
        // kept out of the spending below.
        if (r.event == "concert" && firstConcert < 0) firstConcert = r.time;
        // A block is 14400 s: a row at 15000 s goes to block 1. One at 86400 s would give 6, so
        // the index is held at 5.
        const auto block = std::min<std::size_t>(5, static_cast<std::size_t>(r.time / (4 * kHour)));
        if (r.event != "concert") blocks[block] += std::stod(r.price);
    }
    EXPECT_LE(24 * kHour - last, 300.0) << "nothing in the day's last five minutes";
    // With no concert at all the value is still -1, and this check fails.
    EXPECT_GE(firstConcert, kHour);
    EXPECT_LE(firstConcert, 3 * kHour);
    for (std::size_t b = 1; b < blocks.size(); ++b) EXPECT_GT(blocks[b], blocks[b - 1]) << "hours " << 4 * b;
    // Nothing past a table's end: each piece at most at its price list's last level, each room at its last row.
    const fs::path tables = fs::path(TS_DATA_DIR) / "Resources" / "Rooms";
    std::map<std::string, std::size_t> equipmentLevels;
    for (const auto& row : nlohmann::json::parse(ReadText(tables / "Room_Equipment.json")))
        equipmentLevels[row["id"].get<std::string>()] = row["price"].size();
    for (const auto& e : run.dump["equipment"]) {
        const std::string id = e["id"].get<std::string>();
        // Asserted first, because operator[] on the map would add an unknown id with zero levels.
        ASSERT_TRUE(equipmentLevels.count(id)) << id;
        // Levels count from 0: with five prices the highest one allowed is 4.
        EXPECT_LT(e["level"].get<std::size_t>(), equipmentLevels[id]) << id;
    }
    for (const auto& room : run.dump["rooms"]) {
        std::string file = room["type"].get<std::string>();
        // Turns the room's type into its table's file name, "gym" into "Gym". The rest must match
        // the file's spelling. The cast is needed because toupper is undefined for negative char
        // values.
        file[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(file[0])));
        const auto rows = nlohmann::json::parse(ReadText(tables / (file + ".json")));
        ASSERT_FALSE(rows.empty()) << file;
        EXPECT_LT(room["level"].get<std::size_t>(), rows.size()) << file;
    }
    {
        SCOPED_TRACE("the balance model beside the game");
        const fs::path file = d / "purchases.csv";
        std::string report;
        EXPECT_EQ(CompareWithTheModel(file, d / "against.txt", report), 0) << report;
        // The same day with every price a tenth higher must be told apart, or the comparison proves nothing.
        std::ifstream in(file);
        std::ofstream dearer(d / "dearer.csv");
        std::string line;
        std::getline(in, line);
        dearer << line << "\n";
        while (std::getline(in, line)) {
            // The price is the last column, so everything up to the last comma is copied as it
            // stands.
            const auto comma = line.rfind(',');
            const std::string price = line.substr(comma + 1);
            // 150 becomes 165.000000, while the tutorial's empty price stays empty and the row
            // keeps its four cells.
            dearer << line.substr(0, comma + 1) << (price.empty() ? "" : std::to_string(std::stod(price) * 1.1)) << "\n";
        }
        // Flushes the rest of the buffer to disk before the script opens the file; without it the
        // last lines could be missing.
        dearer.close();
        EXPECT_EQ(CompareWithTheModel(d / "dearer.csv", d / "against-dearer.txt", report), 1) << report;
        // Python also exits with 1 on an uncaught exception, so the text is needed to show that
        // the comparison itself found the difference.
        EXPECT_NE(report.find("FAULT: hour 0 after the tutorial"), std::string::npos) << report;
    }
    fs::remove_all(d);
}

TEST(BalanceBotOptions, BadPurchasesOptionsStopBeforeTheRun) {
    const fs::path d = fs::path(::testing::TempDir()) / ("bot-options-" + std::to_string(::getpid()));
    fs::create_directories(d);
    // Each case pairs an argument list with a piece of the message expected on stderr. In the last
    // one only the test's own folder exists, so the deeper path cannot be opened.
    const struct {
        std::string args, message;
    } cases[] = {
        {"--bot", "--bot needs --purchases FILE"},
        {"--purchases p.csv", "--purchases is for --bot"},
        {"--bot --purchases " + (d / "no" / "such" / "dir" / "p.csv").string(), "cannot write the purchases file"},
    };
    for (const auto& c : cases) {
        // The few frames keep the test short should a bad option be let through.
        EXPECT_EQ(RunGame(c.args + " --frames 5 --save " + (d / "save.db").string() + " --log " + (d / "log").string(),
                          d / "err.txt"),
                  2)
            << c.args;
        EXPECT_NE(ReadText(d / "err.txt").find(c.message), std::string::npos) << c.args << ": " << ReadText(d / "err.txt");
    }
    fs::remove_all(d);
}

// The bot plays the tutorial while a seeded script drums the continue control at random frames, where the
// bubble sits low and where it sits over the room window: every run ends the tutorial at its last step, no
// slower than three times a calm run, and goes on buying.
TEST(BalanceBot, ContinueDrummedAtRandomFramesNeverStopsTheTutorial) {
    const fs::path base = fs::path(::testing::TempDir()) / ("bot-drum-" + std::to_string(::getpid()));
    fs::remove_all(base);
    // Eight minutes, or 28800 frames, for the calm run and the drummed ones alike.
    constexpr long kFrames = 8 * kFramesPerMinute;
    // Each run gets a subfolder with a save of its own, so it begins as a new game with the
    // tutorial still ahead. An empty script means no input option.
    auto play = [&](const std::string& name, const std::string& script) {
        const fs::path d = base / name;
        fs::create_directories(d);
        std::string input;
        if (!script.empty()) {
            std::ofstream(d / "drums.txt") << script;
            input = " --input " + (d / "drums.txt").string();
        }
        HourRun run;
        run.exitCode = RunGame("--bot --purchases " + (d / "purchases.csv").string() + " --save " + (d / "save.db").string() +
                                   " --log " + (d / "game.log").string() + " --dump-state " + (d / "dump.json").string() +
                                   " --frames " + std::to_string(kFrames) + input,
                               d / "err.txt");
        run.err = ReadText(d / "err.txt");
        std::istringstream lines(ReadText(d / "purchases.csv"));
        std::getline(lines, run.header);
        for (std::string line; std::getline(lines, line);) {
            // The price is not used in this test, so only the first three columns are read.
            std::stringstream cells(line);
            Row row;
            std::string time;
            std::getline(cells, time, ',');
            std::getline(cells, row.event, ',');
            std::getline(cells, row.what, ',');
            row.time = std::stod(time);
            run.rows.push_back(row);
        }
        if (fs::exists(d / "dump.json")) run.dump = nlohmann::json::parse(ReadText(d / "dump.json"));
        return run;
    };
    auto tutorialEnd = [](const HourRun& run) {
        for (const Row& r : run.rows)
            if (r.event == "tutorial_complete") return r.time;
        return -1.0;
    };
    const HourRun calm = play("calm", "");
    ASSERT_EQ(calm.exitCode, 0) << calm.err;
    // The calm run sets the measure for the others: it fixes how far the taps are spread and how
    // long a drummed tutorial may take.
    const double calmEnd = tutorialEnd(calm);
    ASSERT_GT(calmEnd, 0.0) << "the calm run never ended the tutorial";

    // Fixed seeds let a failing run be repeated with the same taps, given the same standard
    // library.
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // Continue where the bubble sits low (the studio's lessons) and up (the room window's).
        const glm::vec2 spots[] = {{925.f, 260.f}, {925.f, 1520.f}};
        // A set drops repeated frames and keeps them in order, so the script is written with
        // rising frame numbers.
        std::set<long> frames;
        // Seconds times 60 frames, and half as long again: a calm end at 100 s spreads the taps
        // from frame 30 to frame 9000, past the point where a calm tutorial is over.
        std::uniform_int_distribution<long> when(30, static_cast<long>(calmEnd * 60.0 * 1.5));
        while (frames.size() < 80) {
            const long frame = when(random);
            // Bursts: a second tap about a tenth of a second after some.
            frames.insert(frame);
            // About one tap in three gets a partner 6 frames later. The last pass may add two, so
            // there can be 81 frames.
            if (random() % 3 == 0) frames.insert(frame + 6);
        }
        std::string script = "# continue drummed at random\n";
        for (const long frame : frames) {
            // The spot is drawn for each frame by itself, so the two taps of a burst may land in
            // different places. A line reads like "512 tap 925 260".
            const glm::vec2 at = spots[random() % 2];
            script += std::to_string(frame) + " tap " + std::to_string(static_cast<int>(at.x)) + " " +
                      std::to_string(static_cast<int>(at.y)) + "\n";
        }
        const HourRun run = play("seed" + std::to_string(seed), script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const double end = tutorialEnd(run);
        ASSERT_GT(end, 0.0) << "the tutorial never ended";
        EXPECT_LE(end, 3.0 * calmEnd);
        EXPECT_EQ(run.dump["tutorial"]["step"], 19);
        EXPECT_EQ(run.dump["tutorial"]["complete"], true);
        int after = 0;
        // Only rows strictly later than the end count, which leaves out purchases made during the
        // lessons.
        for (const Row& r : run.rows)
            if (r.time > end && r.event != "tutorial_complete") ++after;
        EXPECT_GT(after, 0) << "nothing bought after the tutorial";
    }
    fs::remove_all(base);
}

} // namespace

// Earnings while away through the real binary: a save played by the bot, its wall-clock time moved, and
// what the next start credits.
#include <sys/wait.h>

#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunFolder.h"
#include "engine/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

class AwayRun : public test::RunFolder {
protected:
    int Run(const std::string& save, const std::string& args) const {
        const std::string cmd = std::string(TS_GAME_BINARY) + " --headless --save " + Path(save) + " --log " +
                                Path("game.log") + " " + args + " 2>" + Path("err.txt");
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A copy of the played save whose last save is `_shift` seconds later (negative: earlier); its money.
    double Shifted(const std::string& _copy, long _shift) const {
        fs::copy_file(Path("played.db"), Path(_copy), fs::copy_options::overwrite_existing);
        auto store = engine::PreferenceStore::Open(Path(_copy), nullptr);
        const int last = store.GetInt("LastSaveUnixTime", 0);
        EXPECT_GT(last, 0);
        store.SetInt("LastSaveUnixTime", static_cast<int>(last + _shift));
        store.Flush();
        return std::stod(store.GetString("CurrentCountMoney", "0"));
    }
};

TEST_F(AwayRun, TwoHoursBackAreCreditedForwardNothingAndThirtyHoursAsMuchAsEight) {
    // Four minutes of the bot: the tutorial done, and the studio earning.
    ASSERT_EQ(Run("played.db", "--bot --purchases " + Path("p.csv") + " --frames 14400"), 0) << Read("err.txt");
    Write("collect.txt", "40 tap @Canvas/AwayWindow/Collect\n");
    struct Case {
        const char* name;
        long shift;
        bool credited;
    };
    nlohmann::json dumps;
    for (const Case& c : {Case{"back2h", -2 * 3600, true}, Case{"forward2h", 2 * 3600, false},
                          Case{"back30h", -30 * 3600, true}}) {
        SCOPED_TRACE(c.name);
        const double before = Shifted(std::string(c.name) + ".db", c.shift);
        // Looked at as it opens, and then collected.
        ASSERT_EQ(Run(std::string(c.name) + ".db", "--frames 30 --dump-state " + Path("open.json")), 0) << Read("err.txt");
        const auto open = nlohmann::json::parse(Read("open.json"));
        EXPECT_EQ(open["away"]["shown"], c.credited);
        fs::copy_file(Path("played.db"), Path("again.db"), fs::copy_options::overwrite_existing);
        Shifted("again.db", c.shift);
        // Nothing to tap when nothing is offered.
        const std::string input = c.credited ? " --input " + Path("collect.txt") : "";
        ASSERT_EQ(Run("again.db", "--frames 60" + input + " --dump-state " + Path("d.json")), 0) << Read("err.txt");
        const auto dump = nlohmann::json::parse(Read("d.json"));
        const double credit = dump["away"]["money"].get<double>();
        EXPECT_FALSE(dump["away"]["shown"].get<bool>());
        if (c.credited) {
            EXPECT_GT(credit, 0);
            EXPECT_GE(dump["wallet"]["money"].get<double>(), before + credit) << "collected";
        } else {
            EXPECT_EQ(credit, 0);
        }
        dumps[c.name] = dump["away"];
    }
    EXPECT_EQ(dumps["back30h"]["seconds"], 8 * 3600.0) << "the cap";
    // The same rate, four times the hours (the real clock moved a few seconds between the runs).
    EXPECT_NEAR(dumps["back30h"]["money"].get<double>() / dumps["back2h"]["money"].get<double>(), 4.0, 0.02);
}

} // namespace

// Talent profiles: the table, which rows are drawn, and what a short, empty or broken table does.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include <unistd.h>

#include <gmock/gmock.h>

#include "game/people/Human.h"
#include "game/people/NewbiesController.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using game::Human;
using game::NewbieConfig;
using game::NewbiesController;

// Neither person carries a profile in the scene text, so a SelfNewbieConfig seen later was handed
// out at run time by the controller on object 1.
const std::string kTwoPeople = R"({"objects": [
    {"id": 1, "name": "Studio", "components": [{"type": "NewbiesController"}]},
    {"id": 2, "name": "Ann", "components": [{"type": "Human"}]},
    {"id": 3, "name": "Bob", "components": [{"type": "Human"}]}]})";

// "[{"Newbienumber": 1}, {"Newbienumber": 2}, ...]"
std::string Numbered(int _rows) {
    std::string json = "[";
    // The std::string in the middle is what makes the chain compile: the conditional yields a
    // plain char pointer, and two of those cannot be added. Rows count from 1, so the row at index
    // i holds number i + 1, and Numbered(0) would give "[]".
    for (int i = 1; i <= _rows; ++i) json += (i > 1 ? ", " : "") + std::string(R"({"Newbienumber": )") + std::to_string(i) + "}";
    return json + "]";
}

// A plain TEST with its own fixture object, because Profiles below points the resources at a
// temporary folder while this test needs the real table.
TEST(ShippedProfiles, LoadAtCreationThroughTheirOwnKeysAndAreLoggedAsTheirCount) {
    // GameFixture is a gtest fixture and so abstract until TestBody exists; the empty override
    // lets it be built as a local variable. The using lines make its protected members callable
    // from here. gtest runs no SetUp or TearDown on an object made this way.
    struct Run : test::GameFixture {
        void TestBody() override {}
        using GameFixture::LoadScene;
        using HostFixture::log;
    } run;
    run.LoadScene(kTwoPeople);  // creation steps only: no frame has run
    ASSERT_NE(NewbiesController::Instance, nullptr);
    const auto& all = NewbiesController::Instance->AllNewbie;
    // Stops the test before all[7] is read from a table that is too short. The size has a lower
    // bound only, so rows may be added at the end, but moving the first or the eighth row breaks
    // the checks below.
    ASSERT_GE(all.size(), 10u) << "the studio ships at least ten profiles";
    EXPECT_EQ(all[0].SelfId, 1);
    EXPECT_EQ(all[0].TemplateName, "Newbie_Girl_1");
    EXPECT_EQ(all[0].Musicality, 8);
    EXPECT_EQ(all[7].SelfId, 8);
    EXPECT_EQ(all[7].Hyperactive, 5);
    EXPECT_THAT(run.log->lines, ::testing::Contains("Table Newbies: " + std::to_string(all.size()) + " rows"));
}

// A resource folder of its own holding only the profile table.
class Profiles : public test::GameFixture {
protected:
    // Root() is static, so it can be called before the base is built. The folder itself is made
    // later, by Table.
    Profiles() : GameFixture(engine::PreferenceStore::InMemory(), Root().string()) {}
    ~Profiles() override { fs::remove_all(Root()); }

    // The process id and the test name keep test processes running side by side out of each
    // other's folder. The path is worked out anew on each call and stays the same for the whole of
    // one test, which is why the destructor finds the right folder.
    static fs::path Root() {
        return fs::path(::testing::TempDir()) /
               ("newbies-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // No text: the file is missing.
    void Table(const std::optional<std::string>& _json) {
        // Clears what an earlier round of the same test wrote; without it the missing-file case
        // could read an old table.
        fs::remove_all(Root());
        fs::create_directories(Root());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before LoadScene runs. An empty string would still create a file; a missing one needs
        // nullopt.
        if (_json) std::ofstream(Root() / "Newbies.json") << *_json;
    }
    NewbiesController& Load(const std::optional<std::string>& _json) {
        // Has to come before LoadScene, since the profiles are read while the scene is being
        // created.
        Table(_json);
        LoadScene(kTwoPeople);
        return *NewbiesController::Instance;
    }
    Human* Person(const std::string& _name) { return host->scene.Find(_name)->GetComponent<Human>(); }
};

TEST_F(Profiles, OfSevenOnlyTheFirstFiveAreDrawnEachAboutAFifth) {
    auto& profiles = Load(Numbered(7));
    ASSERT_EQ(profiles.AllNewbie.size(), 7u);
    std::map<int, int> drawn;
    constexpr int kDraws = 5000;
    for (int i = 0; i < kDraws; ++i) {
        const NewbieConfig* p = profiles.GetRandomNewbieConfig();
        ASSERT_NE(p, nullptr);
        ASSERT_GE(p, profiles.AllNewbie.data());  // a row of the table, not a copy
        ASSERT_LT(p, profiles.AllNewbie.data() + profiles.AllNewbie.size());
        ++drawn[p->SelfId];
    }
    // A map iterates in key order, so this demands exactly the keys 1 to 5: a single draw of row 6
    // or 7 fails it, and so does a row that never comes up.
    EXPECT_THAT(drawn, ::testing::ElementsAre(::testing::Key(1), ::testing::Key(2), ::testing::Key(3),
                                              ::testing::Key(4), ::testing::Key(5)));
    // 5000 draws over five rows give 1000 each, with 5000 / 50 = 100 allowed either way. For an
    // even draw the standard deviation is about 28, so the margin is some three and a half of
    // them.
    for (const auto& [id, count] : drawn) EXPECT_NEAR(count, kDraws / 5, kDraws / 50) << "profile " << id;
}

TEST_F(Profiles, AShortTableDrawsAmongItsRowsAndPeopleShareTheRowObjects) {
    for (int rows : {1, 3}) {
        MakeHost();
        auto& profiles = Load(Numbered(rows));
        Frames(1);
        // Both people hold a row of the table itself; with one row, the very same one.
        for (const char* name : {"Ann", "Bob"}) {
            const NewbieConfig* held = Person(name)->SelfNewbieConfig;
            EXPECT_TRUE(held >= profiles.AllNewbie.data() && held < profiles.AllNewbie.data() + rows) << name;
        }
        // With three rows Ann and Bob may or may not draw alike, so sameness can be demanded for a
        // single row only.
        if (rows == 1) {
            EXPECT_EQ(Person("Ann")->SelfNewbieConfig, Person("Bob")->SelfNewbieConfig);
        }
        std::set<int> seen;
        // An even draw among three rows misses a given one 200 times running with a chance of
        // (2/3)^200, which is as good as never.
        for (int i = 0; i < 200; ++i) seen.insert(profiles.GetRandomNewbieConfig()->SelfId);
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(rows));
    }
}

TEST_F(Profiles, AnEmptyTableGivesNoProfileAndSaysSoOnce) {
    auto& profiles = Load("[]");
    Frames(1);
    EXPECT_EQ(Person("Ann")->SelfNewbieConfig, nullptr);
    EXPECT_EQ(profiles.GetRandomNewbieConfig(), nullptr);
    // By now two people have had their first frame and one draw was made by hand, yet the message
    // must stand in the log exactly once.
    EXPECT_EQ(std::count_if(log->lines.begin(), log->lines.end(),
                            [](const std::string& l) { return l.find("no profiles") != std::string::npos; }),
              1);
    EXPECT_FALSE(host->HasFatalError());
}

TEST_F(Profiles, AMissingOrBrokenTableLogsWhereAndThePeoplePlayOnWithoutProfiles) {
    struct Case {
        std::optional<std::string> json;
        std::vector<std::string> mentions;
    };
    // In order: no file, text cut off in the middle, valid JSON whose top level is not an array,
    // and a wrong type in one row. Rows are numbered from 0 in the message, so "row 1" is the
    // second. The last case also shows that one bad row empties the whole table, the good first
    // row included.
    const std::vector<Case> cases{
        {std::nullopt, {"Newbies", "not found"}},
        {R"([{"Newbienumber": 1)", {"Newbies", "not valid JSON"}},
        {R"({"Newbienumber": 1})", {"Newbies", "array"}},
        {R"([{"Newbienumber": 1}, {"Artistry": "high"}])", {"Newbies", "row 1", "Artistry"}},
    };
    for (const Case& c : cases) {
        MakeHost();
        auto& profiles = Load(c.json);
        Seconds(1);
        const std::string what = c.json.value_or("(missing)");
        EXPECT_TRUE(profiles.AllNewbie.empty()) << what;
        EXPECT_FALSE(host->HasFatalError()) << what;
        EXPECT_EQ(Person("Ann")->SelfNewbieConfig, nullptr) << what;
        // rfind with position 0 can match only at the start of the line, so this picks the first
        // line beginning with "Newbies". The success line begins with "Table" and is passed over.
        const auto named = std::find_if(log->lines.begin(), log->lines.end(),
                                        [](const std::string& l) { return l.rfind("Newbies", 0) == 0; });
        // Must be an ASSERT: the loop below dereferences the iterator.
        ASSERT_NE(named, log->lines.end()) << what;
        for (const auto& m : c.mentions) EXPECT_THAT(*named, ::testing::HasSubstr(m)) << what;
    }
}

} // namespace

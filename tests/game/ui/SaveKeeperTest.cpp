// The save's keeper in the shipped studio, on a save file of its own: a reset keeps a dated backup, an
// export comes back by an import, a damaged or foreign file is refused with the save untouched, and the
// daily copies keep the last three.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "engine/core/GameObject.h"
#include "game/economy/GameController.h"
#include "game/save/SaveKeeper.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using game::SaveKeeper;
using ::testing::HasSubstr;

// The process id and the running test's name keep parallel runs and neighbouring tests out of each
// other's files. It can only be called while a test is current, which covers the fixture's
// constructor and destructor; outside one, current_test_info() is null.
fs::path Folder() {
    return fs::path(::testing::TempDir()) / ("keeper-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Reads the whole scene in one go. A file that cannot be opened gives an empty string here, not an
// error, so the trouble would first show when the scene is loaded.
std::string Studio() {
    std::ifstream in(std::string(TS_DATA_DIR) + "/Scenes/Studio.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// rfind with start 0 can only match at the very beginning, so this is a "starts with" test.
// Directory order is unspecified: callers rely on the count, or on the element when there is just
// one.
std::vector<std::string> Matching(const std::string& _prefix) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(Folder()))
        if (e.path().filename().string().rfind(_prefix, 0) == 0) found.push_back(e.path().string());
    return found;
}

class Keeper : public test::GameFixture {
protected:
    // Open() runs before the base exists, which is why it is static. The two settings are written
    // before LoadScene so that the studio already finds them when it starts.
    Keeper() : GameFixture(Open()) {
        prefs.SetInt("TutorComplete", 1);
        prefs.SetInt("CurrentLanguage", 0);
        LoadScene(Studio());
        Seconds(0.5);
    }
    // The host goes first, so that no scene object is still alive when the folder under its save
    // disappears.
    ~Keeper() override {
        host.reset();
        fs::remove_all(Folder());
    }
    // Clears what an earlier run with the same process id may have left, then makes the folder,
    // because SQLite creates a file but not its directory.
    static PreferenceStore Open() {
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        return PreferenceStore::Open((Folder() / "save.db").string(), nullptr);
    }
    // Looked up anew on each call, as is Money(): Reload() destroys the host, so a reference kept
    // across it would dangle.
    SaveKeeper& Keep() { return *host->scene.Find("Canvas/SettingsWindow")->GetComponent<SaveKeeper>(); }
    double& Money() { return game::GameController::Instance->CurrentCountMoney; }
    // What the session does between two frames when the keeper asks: a new studio on the same save,
    // the old one gone without saving.
    void Reload() {
        // The flag belongs to the old host and must be read before the reset. A failed ASSERT
        // leaves only this helper; the calling test goes on with the old studio.
        ASSERT_TRUE(host->ReloadRequested());
        host.reset();
        MakeHost();
        LoadScene(Studio());
        Seconds(0.5);
    }
    void Tap(const std::string& _path) {
        TapScreen(ScreenPointOf(_path));
        Seconds(0.4);
    }
};

TEST_F(Keeper, AResetKeepsADatedBackupOfNowAndStartsAFreshStudioWithTheSettings) {
    // Set in the live controller only, not in the preferences. The backup can hold 54321 only if
    // the reset writes the running game out before it copies.
    Money() = 54321;
    prefs.SetInt("CurrentLanguage", 7);
    Tap("Canvas/TopPanel/Settings");
    Tap("Canvas/SettingsWindow/Reset");
    EXPECT_FALSE(host->ReloadRequested()) << "only after the question";
    Tap("Canvas/SettingsWindow/ResetConfirm/Yes");
    const auto backups = Matching("save.db.reset-");
    ASSERT_EQ(backups.size(), 1u);
    std::string why;
    const auto kept = PreferenceStore::ReadSaveFile(backups[0], why);
    ASSERT_TRUE(kept) << why;
    EXPECT_EQ(std::get<std::string>(kept->at("CurrentCountMoney")), "54321") << "the progress of the moment";
    Reload();
    EXPECT_LT(Money(), 54321);
    // The fixture had set this to 1, so getting the default back shows that the reset dropped the
    // key.
    EXPECT_EQ(prefs.GetInt("TutorComplete", 0), 0);
    EXPECT_EQ(prefs.GetInt("CurrentLanguage"), 7) << "the player's language stays";
}

TEST_F(Keeper, AnExportComesBackByAnImportAndTheReplacedSaveIsKept) {
    Money() = 7777;
    const std::string file = Keep().ExportSave();
    ASSERT_FALSE(file.empty()) << Keep().LastMessage;
    EXPECT_EQ(fs::path(file).parent_path(), Folder());
    EXPECT_EQ(Keep().NewestExport(), file);
    // A different amount, so that 7777 at the end can only come from the exported file and not
    // from the running game.
    Money() = 12;
    Tap("Canvas/TopPanel/Settings");
    Tap("Canvas/SettingsWindow/Import");
    // Checked before Reload(): the copy of the replaced save must already exist while the old
    // studio is still running.
    EXPECT_EQ(Matching("save.db.before-import-").size(), 1u);
    Reload();
    EXPECT_EQ(Money(), 7777);
}

TEST_F(Keeper, ADamagedOrForeignFileIsRefusedAndTheSaveStaysAsItWas) {
    Money() = 4242;
    const std::string good = Keep().ExportSave();
    ASSERT_FALSE(good.empty());
    // Taken after the export, so a later difference can come only from a refused import and not
    // from what exporting may write.
    const auto before = prefs.All();
    const auto write = [](const std::string& _name, const std::string& _bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before anyone reads it.
        std::ofstream((Folder() / _name).string(), std::ios::binary) << _bytes;
        return (Folder() / _name).string();
    };
    // A save of ours with one value changed by hand.
    const auto edited = [&](const std::string& _name, const std::string& _sql) {
        // copy_file throws if the target exists, so each case needs a file name of its own.
        fs::copy_file(good, Folder() / _name);
        sqlite3* db = nullptr;
        sqlite3_open((Folder() / _name).string().c_str(), &db);
        // The result needs no check: a statement that failed would leave a good save, and the case
        // would then fail because the import is accepted.
        sqlite3_exec(db, _sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return (Folder() / _name).string();
    };
    std::string whole;
    {
        std::ifstream in(good, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The whole table is built before the loop, so every file but the missing one exists before
    // the first import. `says` is a part of the message that names the particular reason, so a
    // refusal for another reason fails the case.
    const struct {
        std::string file;
        const char* says;
    } cases[] = {
        {write("text.db", "just some text, not a save"), "not a save file"},
        {write("cut.db", whole.substr(0, whole.size() / 2)), "cut.db"},
        {edited("foreign.db", "CREATE TABLE scores (name TEXT)"), "not a save file of this game"},
        {edited("negative.db", "UPDATE prefs SET value = '-5' WHERE key = 'CurrentCountMoney'"), "CurrentCountMoney"},
        {edited("language.db", "UPDATE prefs SET value = 42 WHERE key = 'CurrentLanguage'"), "names no language"},
        {edited("unknown.db", "INSERT INTO prefs VALUES ('FreeGems', 'int', 99999)"), "FreeGems"},
        {edited("empty.db", "DELETE FROM prefs"), "nothing of this game"},
        {(Folder() / "missing.db").string(), "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(Keep().ImportSave(c.file));
        EXPECT_THAT(Keep().LastMessage, HasSubstr(c.says));
        EXPECT_FALSE(host->ReloadRequested());
        // The stored values and the live money are compared separately, since an import could
        // spoil either one alone.
        EXPECT_EQ(prefs.All(), before);
        EXPECT_EQ(Money(), 4242);
    }
    EXPECT_TRUE(Matching("save.db.before-import-").empty()) << "nothing was replaced";
}

TEST_F(Keeper, EachDayOfPlayCopiesTheSaveAsideAndTheLastThreeAreKept) {
    const auto daily = SaveKeeper::DailyBackups(prefs.Path());
    ASSERT_EQ(daily.size(), 1u) << "today's, made at the start";
    // Eight-digit dates sort as text in the order of time, so these three stand before today's
    // copy in the list.
    for (const char* day : {"20240101", "20240102", "20240103"})
        fs::copy_file(daily[0], prefs.Path() + ".daily-" + day);
    host.reset();
    MakeHost();
    LoadScene(Studio());  // today's copy is there: a second start the same day makes none
    Frames(2);
    // Three old days and today's make 4: a start that makes no copy does not thin them out either.
    EXPECT_EQ(SaveKeeper::DailyBackups(prefs.Path()).size(), 4u);
    // Without today's copy the next start makes one again. That gives four, and the oldest,
    // 20240101, has to go: 20240102, 20240103 and today's remain, in that order.
    fs::remove(daily[0]);
    host.reset();
    MakeHost();
    LoadScene(Studio());
    Frames(2);
    const auto kept = SaveKeeper::DailyBackups(prefs.Path());
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_THAT(kept[0], HasSubstr("20240102"));
    EXPECT_EQ(kept[2], daily[0]);
}

} // namespace

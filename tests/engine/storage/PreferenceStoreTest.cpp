/*
 * Exercises the store on real save files in scratch directories, using raw SQLite calls and byte
 * edits to create states the store would not write itself. The usual path is set, flush, then open
 * a second store on the same path, because only a second store shows what reached the file and not
 * just memory. Log lines go to a captured sink, and tests count them as well as match their text,
 * so a repeated or stray message fails too. Damage cases share one parameterised test, which
 * checks that the old bytes survive under a new name while play continues in a fresh save.
 */
#include "engine/storage/PreferenceStore.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using engine::PreferenceStore;
using storage_test::CapturedLog;
using storage_test::ReadBytes;
using storage_test::ScratchDir;
using storage_test::WriteBytes;

namespace {

using Value = std::variant<int, float, std::string>;

// std::get_if gives null for the alternatives the variant does not hold, so exactly one of the
// three setters runs.
void Set(PreferenceStore& store, const std::string& key, const Value& value) {
    if (auto i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (auto f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (auto s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// The value reads back through its own getter, and the other two getters give their defaults.
void ExpectHolds(const PreferenceStore& store, const std::string& key, const Value& value) {
    // ASSERT_TRUE leaves only this helper on failure, not the calling test. Checking the key first
    // matters because a getter alone cannot tell a missing key from one stored as another type:
    // both give the default.
    ASSERT_TRUE(store.HasKey(key));
    // The defaults 42, 4.5f and "fallback" differ from the values the tests store through this
    // helper, so a getter that returns its default cannot pass for one that found the value.
    if (auto i = std::get_if<int>(&value)) EXPECT_EQ(store.GetInt(key, 42), *i);
    else EXPECT_EQ(store.GetInt(key, 42), 42);
    if (auto f = std::get_if<float>(&value)) {
        // NaN never compares equal to itself, so EXPECT_EQ would fail even on a correct read.
        if (std::isnan(*f)) EXPECT_TRUE(std::isnan(store.GetFloat(key, 4.5f)));
        else EXPECT_EQ(store.GetFloat(key, 4.5f), *f);
    } else {
        EXPECT_EQ(store.GetFloat(key, 4.5f), 4.5f);
    }
    if (auto s = std::get_if<std::string>(&value)) EXPECT_EQ(store.GetString(key, "fallback"), *s);
    else EXPECT_EQ(store.GetString(key, "fallback"), "fallback");
}

// Gives each test its own directory, save path and log. Stores from Reopen() share the one log, so
// its lines add up over a test, and a count taken late covers the earlier opens as well.
class PreferenceStoreFile : public testing::Test {
protected:
    PreferenceStore Reopen() { return PreferenceStore::Open(path, &captured.log); }

    // Must stay declared above path: members are initialised in declaration order, and path's
    // initialiser calls dir.File().
    ScratchDir dir;
    std::string path = dir.File("save.db");
    CapturedLog captured;
};

TEST_F(PreferenceStoreFile, EveryTypeReadsBackBeforeAndAfterAFlush) {
    // The values sit at the edges of each type: both int limits, the smallest denormal, the
    // largest negative float. The string with a NUL passes its length, 6 + 1 + 5 = 12, because a
    // constructor taking only the pointer would stop at "before".
    const std::vector<std::pair<std::string, Value>> cases = {
        {"int zero", 0},
        {"int negative", -1},
        {"int max", std::numeric_limits<int>::max()},
        {"int min", std::numeric_limits<int>::min()},
        {"float fraction", 0.1f},
        {"float whole", 2.0f}, // must not come back as an integer
        {"float tiny", std::numeric_limits<float>::denorm_min()},
        {"float huge", -std::numeric_limits<float>::max()},
        {"string empty", std::string()},
        {"string unicode", std::string("Студия 🎤 スタジオ")},
        {"string with nul", std::string("before\0after", 12)},
        {"string digits", std::string("12")}, // must not come back as an integer
        {"string long", std::string(100000, 'x')},
    };
    {
        // The inner block destroys this store before the file is opened again, so the second pass
        // of checks can draw only on what the flush wrote.
        PreferenceStore store = Reopen();
        for (const auto& [key, value] : cases) Set(store, key, value);
        // A separate loop from the one that sets, so a later key that disturbed an earlier one
        // would show up here.
        for (const auto& [key, value] : cases) {
            SCOPED_TRACE(key + " before flush");
            ExpectHolds(store, key, value);
        }
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore reopened = Reopen();
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key + " after reopening");
        ExpectHolds(reopened, key, value);
    }
    EXPECT_TRUE(captured.sink->lines.empty());
}

TEST(PreferenceStoreValues, AnAbsentKeyGivesTheCallersDefault) {
    // Each getter is tried without a default, giving 0, 0.f and "", and then with one, so both
    // forms are covered for an absent key.
    PreferenceStore store = PreferenceStore::InMemory();
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
}

// Covers replacement both ways: an int overwritten by text before it was ever flushed, and flushed
// text overwritten by a float. ExpectHolds also proves the old type is gone, since GetInt must
// give 42 here and not the earlier 10.
TEST_F(PreferenceStoreFile, ASetOfAnotherTypeReplacesTheValue) {
    PreferenceStore store = Reopen();
    store.SetInt("Money", 10);
    store.SetString("Money", "ten");
    ExpectHolds(store, "Money", std::string("ten"));
    ASSERT_TRUE(store.Flush());
    store.SetFloat("Money", 10.5f);
    ASSERT_TRUE(store.Flush());
    ExpectHolds(Reopen(), "Money", 10.5f);
}

TEST_F(PreferenceStoreFile, OnlyFlushedWritesReachTheFile) {
    PreferenceStore store = Reopen();
    store.SetInt("Money", 1);
    ASSERT_TRUE(store.Flush());
    store.SetInt("Money", 3);
    store.SetString("Name", "Studio");

    // This store stays open until the end of the test, so the next flush also has to succeed while
    // a second store has the same file open.
    PreferenceStore before = Reopen();
    EXPECT_EQ(before.GetInt("Money"), 1);
    EXPECT_FALSE(before.HasKey("Name"));

    ASSERT_TRUE(store.Flush());
    PreferenceStore after = Reopen();
    // A fresh store is opened for this check; `before` is not asked again, so the test says
    // nothing about whether an open store notices another's flush.
    EXPECT_EQ(after.GetInt("Money"), 3);
    EXPECT_EQ(after.GetString("Name"), "Studio");
}

TEST_F(PreferenceStoreFile, DeletesReachTheFileOnlyWithAFlush) {
    PreferenceStore store = Reopen();
    for (const char* key : {"a", "b", "c"}) store.SetInt(key, 1);
    ASSERT_TRUE(store.Flush());

    // "a" is a plain delete of a flushed key, while "b" goes through set 2, delete, set 3 within
    // one flush. A flush that wrote the sets first and the deletes afterwards would lose "b".
    store.DeleteKey("a");
    store.SetInt("b", 2);
    store.DeleteKey("b");
    store.SetInt("b", 3); // the last change wins
    ASSERT_TRUE(store.Flush());
    {
        PreferenceStore reopened = Reopen();
        EXPECT_FALSE(reopened.HasKey("a"));
        EXPECT_EQ(reopened.GetInt("b"), 3);
        EXPECT_TRUE(reopened.HasKey("c"));
    }

    // The set comes after the clear, so the flush must empty the file first and then write "d".
    // The opposite order would leave the save empty.
    store.DeleteAll();
    store.SetInt("d", 4);
    EXPECT_FALSE(store.HasKey("c"));
    {
        // The store in memory has already dropped "c", but a second one still finds it, because
        // the clear has not been flushed.
        PreferenceStore reopened = Reopen();
        EXPECT_TRUE(reopened.HasKey("c"));
        EXPECT_FALSE(reopened.HasKey("d"));
    }
    ASSERT_TRUE(store.Flush());
    PreferenceStore reopened = Reopen();
    EXPECT_FALSE(reopened.HasKey("b"));
    EXPECT_FALSE(reopened.HasKey("c"));
    EXPECT_EQ(reopened.GetInt("d"), 4);
}

TEST_F(PreferenceStoreFile, AFailedFlushKeepsTheChangesForTheNextOne) {
    // One changed value and one deleted key are pending when the flush fails, so the retry has to
    // carry over both kinds of change.
    PreferenceStore store = Reopen();
    store.SetInt("Money", 1);
    store.SetInt("Doomed", 1);
    ASSERT_TRUE(store.Flush());
    store.SetInt("Money", 2);
    store.DeleteKey("Doomed");

    // Another connection holding the write lock makes the flush give up after the busy timeout.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(captured.sink->Contains("Could not write save file " + path));
    // Ends the transaction and with it the lock; otherwise the retry below would fail like the
    // first attempt.
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    EXPECT_EQ(store.GetInt("Money"), 2);
    // Nothing is set between the failed flush and this one, so Money at 2 and the missing Doomed
    // can come only from changes the store held on to.
    ASSERT_TRUE(store.Flush());
    PreferenceStore reopened = Reopen();
    EXPECT_EQ(reopened.GetInt("Money"), 2);
    EXPECT_FALSE(reopened.HasKey("Doomed"));
}

TEST_F(PreferenceStoreFile, MissingParentDirectoriesAreCreated) {
    // Two directory levels, a and b, lie between the scratch directory and the file, so creating
    // just the last one would not be enough.
    std::string nested = dir.File("a/b/save.db");
    PreferenceStore store = PreferenceStore::Open(nested, &captured.log);
    store.SetInt("Money", 5);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore::Open(nested, &captured.log).GetInt("Money"), 5);
    EXPECT_TRUE(captured.sink->lines.empty());
}

TEST_F(PreferenceStoreFile, AnEntryThatCannotBeReadIsSkippedAndTheRestLoads) {
    {
        PreferenceStore store = Reopen();
        store.SetInt("Money", 5);
        store.SetInt("Broken", 1);
        ASSERT_TRUE(store.Flush());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Only the value column changes, so the row still claims the type SetInt gave it while holding
    // text that is no number. The file itself stays a valid database, which is why one entry is
    // dropped and the save is not set aside.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 'lots' WHERE key = 'Broken'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    PreferenceStore store = Reopen();
    // Money surviving shows that the original file was loaded and not replaced by a fresh one.
    EXPECT_EQ(store.GetInt("Money"), 5);
    EXPECT_FALSE(store.HasKey("Broken"));
    EXPECT_TRUE(captured.sink->Contains("ignored 1 entries"));
    EXPECT_TRUE(fs::exists(path));
}

// ---- damaged saves ----

// save.db.damaged-YYYYMMDD-HHMMSS, with -N when that name was taken.
bool IsSetAsideName(const std::string& name) {
    const std::string prefix = "save.db.damaged-";
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test
    // that does not scan the rest of the name.
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string stamp = name.substr(prefix.size());
    auto digits = [](std::string_view s) {
        // The emptiness check is needed because all_of is true for an empty range; without it a
        // name ending in a bare "-" would pass as having a counter.
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The stamp is 8 digits, a dash and 6 digits, 15 characters in all. The length test comes
    // first so that the index and the substr calls after it stay within the string.
    if (stamp.size() < 15 || stamp[8] != '-' || !digits(stamp.substr(0, 8)) || !digits(stamp.substr(9, 6)))
        return false;
    const std::string counter = stamp.substr(15);
    // After the 15 characters, nothing or "-2" is accepted, but "-wal" is not, since its tail is
    // not digits. Companion files moved along with a save are therefore left out of the count in
    // SetAsideFiles.
    return counter.empty() || (counter[0] == '-' && digits(counter.substr(1)));
}

std::vector<fs::path> SetAsideFiles(const std::string& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (IsSetAsideName(entry.path().filename().string())) out.push_back(entry.path());
    return out;
}

// Builds a healthy SQLite file that has no prefs table, so the store must judge it by its contents
// and not by whether SQLite can open it.
void MakeForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE photos (id INTEGER, data BLOB); INSERT INTO photos VALUES (1, x'00ff')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

void MakeSaveWithBrokenTablePage(const std::string& path) {
    {
        PreferenceStore store = PreferenceStore::Open(path, nullptr);
        // Fifty entries include key1, the key the damage test later expects to be missing.
        for (int i = 0; i < 50; ++i) store.SetInt("key" + std::to_string(i), i);
        ASSERT_TRUE(store.Flush());
    }
    std::string bytes = ReadBytes(path);
    // The fill below writes up to byte 8192 and would run past the end of a shorter string.
    ASSERT_GE(bytes.size(), 8192u);
    // Page 1, bytes 0 to 4095, is left alone, so the header and schema still read well and the
    // damage shows only when the table's rows are reached.
    std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xAB'); // page 2 holds the table
    WriteBytes(path, bytes);
}

// A save whose own table was changed by hand: `sql` runs on a real save with the schema writable.
void ChangeSave(const std::string& path, const char* sql) {
    {
        PreferenceStore store = PreferenceStore::Open(path, nullptr);
        store.SetInt("key1", 1);
        ASSERT_TRUE(store.Flush());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // EXPECT and not ASSERT, so a failing statement is reported and the connection is still closed
    // on the next line.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Bit rot inside a key: the file still reads, but its rows are no longer in key order, so a lookup misses
// the row and a write lands beside it, hidden behind the stale one at the next start.
void MakeSaveWithKeysOutOfOrder(const std::string& path) {
    {
        PreferenceStore store = PreferenceStore::Open(path, nullptr);
        for (int i = 1; i <= 3; ++i) store.SetInt("key" + std::to_string(i), i);
        ASSERT_TRUE(store.Flush());
    }
    std::string bytes = ReadBytes(path);
    const auto at = bytes.find("key1");
    ASSERT_NE(at, std::string::npos);
    // The replacement has the same four-byte length, so the lengths and offsets stored in the page
    // stay valid and only the order is wrong: zzz1 now stands where key1 did, ahead of key2 and
    // key3.
    bytes.replace(at, 4, "zzz1");
    WriteBytes(path, bytes);
}

// `make` is a plain function pointer, which fits both the named helpers and lambdas without
// captures. `name` becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct DamageCase {
    const char* name;
    void (*make)(const std::string& path);
};

class PreferenceStoreDamage : public PreferenceStoreFile, public testing::WithParamInterface<DamageCase> {};

TEST_P(PreferenceStoreDamage, IsSetAsideWithALogLineAndTheStoreStartsFresh) {
    GetParam().make(path);
    // Taken before the store opens the path, because afterwards that path holds a fresh save and
    // the original bytes exist only in the renamed file.
    const std::string damagedBytes = ReadBytes(path);

    PreferenceStore store = Reopen();
    // Several of the damaged saves did contain key1, so finding it here would mean that something
    // was loaded from the damaged file.
    EXPECT_FALSE(store.HasKey("key1"));

    auto aside = SetAsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);
    ASSERT_EQ(captured.sink->lines.size(), 1u);
    EXPECT_TRUE(captured.sink->Contains(path + " is damaged"));
    EXPECT_TRUE(captured.sink->Contains(aside[0].string()));

    store.SetInt("Money", 9);
    ASSERT_TRUE(store.Flush());
    // Opening again must find the replacement save healthy. The line count below stays at 1, which
    // shows that no second warning was written.
    EXPECT_EQ(Reopen().GetInt("Money"), 9);
    EXPECT_EQ(captured.sink->lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PreferenceStoreSaves, PreferenceStoreDamage,
                         testing::Values(DamageCase{"Garbage",
                                                    [](const std::string& p) {
                                                        WriteBytes(p, std::string(5000, 'Z') + "not a save");
                                                    }},
                                         DamageCase{"OtherProgramsDatabase", MakeForeignDatabase},
                                         DamageCase{"BrokenTablePage", MakeSaveWithBrokenTablePage},
                                         DamageCase{"KeysOutOfOrder", MakeSaveWithKeysOutOfOrder},
                                         // Both would refuse every flush, so no progress would ever be kept.
                                         DamageCase{"SchemaThatCannotBeParsed",
                                                    [](const std::string& p) {
                                                        // SQLite lets sqlite_schema be edited only with
                                                        // writable_schema on. The edit turns the column
                                                        // check into a call to typo(), a function that does
                                                        // not exist, so the table definition no longer
                                                        // parses when the file is next opened.
                                                        ChangeSave(p, "PRAGMA writable_schema = ON;"
                                                                      "UPDATE sqlite_schema SET sql = replace(sql, "
                                                                      "'CHECK (type', 'CHECK (typo(type)')");
                                                    }},
                                         DamageCase{"TriggerThatRefusesWrites",
                                                    [](const std::string& p) {
                                                        // Reads are unaffected by this trigger, so the save
                                                        // looks healthy until the first insert is aborted.
                                                        // The store has to notice it at opening, before any
                                                        // flush has been tried.
                                                        ChangeSave(p, "CREATE TRIGGER no BEFORE INSERT ON prefs "
                                                                      "BEGIN SELECT RAISE(ABORT, 'no'); END");
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreFile, DamagedSaveTakesItsCompanionFilesAlong) {
    WriteBytes(path, std::string(3000, '\x01'));
    // SQLite finds a write-ahead log by the database's name plus "-wal", so one left behind would
    // sit beside the fresh save as if it belonged to it.
    WriteBytes(path + "-wal", "old write-ahead log");

    PreferenceStore store = Reopen();
    auto aside = SetAsideFiles(dir.Path());
    // Two files were moved, but the one ending in "-wal" does not count as a set-aside name, so
    // the expected size is 1.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "old write-ahead log");
}

TEST_F(PreferenceStoreFile, RepeatedDamageNeverOverwritesAnEarlierSetAsideFile) {
    // The rounds can easily fall within the same second, and the stamp is no finer than that, so
    // the names would collide without the -N counter. Different fill letters tell the three files
    // apart.
    for (char fill : {'A', 'B', 'C'}) {
        WriteBytes(path, std::string(2000, fill));
        PreferenceStore store = Reopen();
    }
    std::vector<std::string> contents;
    for (const auto& file : SetAsideFiles(dir.Path())) contents.push_back(ReadBytes(file));
    // Directory iteration has no fixed order, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(2000, 'A'), std::string(2000, 'B'),
                                                  std::string(2000, 'C')}));
}

TEST_F(PreferenceStoreFile, AnUnwritableLocationKeepsTheGameRunningInMemory) {
    // An ordinary file takes the place of the parent directory, so the path cannot be created
    // whatever permissions the user running the test has.
    WriteBytes(dir.File("blocker"), "a file where a directory should be");
    std::string unreachable = dir.File("blocker/save.db");

    PreferenceStore store = PreferenceStore::Open(unreachable, &captured.log);
    ASSERT_EQ(captured.sink->lines.size(), 1u);
    EXPECT_TRUE(captured.sink->Contains(unreachable));

    store.SetInt("Money", 3);
    EXPECT_EQ(store.GetInt("Money"), 3);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    // One line from opening plus one from the first failed flush; the second failure adds none.
    EXPECT_EQ(captured.sink->lines.size(), 2u); // the failing flush is reported once
    EXPECT_EQ(ReadBytes(dir.File("blocker")), "a file where a directory should be");
}

// Stores opening one new file at the same moment (two copies of the game started together) each make or
// find the table; none of them takes the other's fresh table for a damaged save.
TEST(PreferenceStoreNewFile, StoresOpeningItTogetherNeverSetItAside) {
    for (int round = 0; round < 20; ++round) {
        ScratchDir dir;
        const std::string path = dir.File("save.db");
        // Sized before the threads start, so the references they capture stay valid. One log per
        // thread also keeps them from writing to a shared sink.
        std::vector<CapturedLog> logs(6);
        std::vector<std::thread> openers;
        for (auto& log : logs)
            openers.emplace_back([&path, &log] {
                PreferenceStore store = PreferenceStore::Open(path, &log.log);
                store.SetInt("Opened", 1);
                store.Flush();
            });
        // The logs and the directory are read only after every thread has finished; before that
        // the checks would race with the openers.
        for (auto& t : openers) t.join();
        for (const auto& log : logs) EXPECT_TRUE(log.sink->lines.empty()) << "round " << round << ": " << log.sink->lines[0];
        EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
        // Flush results are ignored in the threads, so this is the check that the value did reach
        // the shared file.
        EXPECT_EQ(PreferenceStore::Open(path, nullptr).GetInt("Opened"), 1);
    }
}

// What the game reads back from a save, checked where it is read: kept, converted or clamped (one line
// each, and the store keeps what was read), or set aside with the rest of the progress carried over.
TEST(PreferenceStoreCheckedReads, KeepClampConvertOrSetTheSaveAside) {
    // Chooses which read call and limits a row uses: Team allows 0 to 12, Level 0 to 9. Both pass
    // 0 as the default, so 2000 read as 12 is clearly a clamp, while 2.5 read as 0 is the default.
    enum class Reader { Team, Level, Flag, Text };
    struct Case {
        const char* name;
        Value stored;
        Reader reader;
        std::string expected;     // what the read gives, as text
        const char* line;         // the log line it writes, or null
        bool setAside = false;
    };
    const Case cases[] = {
        {"a team within its limit", 5, Reader::Team, "5", nullptr},
        {"a team of 2000", 2000, Reader::Team, "12", "Key was 2000, outside 0 to 12; read as 12"},
        {"a level at INT_MAX", std::numeric_limits<int>::max(), Reader::Level, "9", "outside 0 to 9; read as 9"},
        {"a negative level", -3, Reader::Level, "0", "Key was -3, outside 0 to 9; read as 0"},
        {"a whole float for a level", 3.f, Reader::Level, "3", "Key held the number 3; read as 3"},
        {"digits for a level", std::string("7"), Reader::Level, "7", "Key held the text \"7\"; read as 7"},
        {"a fraction for a level", 2.5f, Reader::Level, "0", "Key holds the number 2.5 where a whole number belongs", true},
        {"words for a level", std::string("lots"), Reader::Level, "0", "Key holds the text \"lots\"", true},
        {"a flag of 1", 1, Reader::Flag, "1", nullptr},
        {"a flag of 7", 7, Reader::Flag, "1", "Key was 7, outside 0 to 1; read as 1"},
        {"a text", std::string("12.5"), Reader::Text, "12.5", nullptr},
        {"a number for a text", 5, Reader::Text, "5", "Key held the number 5 where a text belongs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.File("save.db");
        {
            PreferenceStore store = PreferenceStore::Open(path, nullptr);
            Set(store, "Key", c.stored);
            store.SetInt("Other", 42);
            ASSERT_TRUE(store.Flush());
        }
        CapturedLog captured;
        PreferenceStore store = PreferenceStore::Open(path, &captured.log);
        // Turns each result into text so that one `expected` column serves all the readers; a flag
        // becomes "1" or "0".
        auto read = [&] {
            switch (c.reader) {
            case Reader::Team: return std::to_string(store.ReadInt("Key", 0, 0, 12));
            case Reader::Level: return std::to_string(store.ReadInt("Key", 0, 0, 9));
            case Reader::Flag: return std::to_string(store.ReadBool("Key", false) ? 1 : 0);
            case Reader::Text: return store.ReadText("Key", "none");
            }
            // No enumerator gets here, but the lambda needs a return value after the switch.
            return std::string();
        };
        EXPECT_EQ(read(), c.expected);
        ASSERT_EQ(captured.sink->lines.size(), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_TRUE(captured.sink->Contains(c.line)) << captured.sink->lines[0];
        }
        // The first read already stored its corrected value, so the same call must now give the
        // same answer without another log line or another set-aside file.
        EXPECT_EQ(read(), c.expected);
        EXPECT_EQ(captured.sink->lines.size(), c.line ? 1u : 0u) << "a second read said it again";
        EXPECT_EQ(SetAsideFiles(dir.Path()).size(), c.setAside ? 1u : 0u);

        // The next start finds what was read, and nothing else lost.
        ASSERT_TRUE(store.Flush());
        PreferenceStore reopened = PreferenceStore::Open(path, &captured.log);
        // Other was never read or changed, so in the set-aside rows it can be here only if it was
        // carried into the new save.
        EXPECT_EQ(reopened.GetInt("Other"), 42);
        if (c.setAside) {
            EXPECT_FALSE(reopened.HasKey("Key"));
        } else if (c.line && c.reader != Reader::Text) {
            // GetInt gives its default for a value of another type, so text "7" coming back as 7
            // proves that the converted number was written and not just returned. The text row is
            // left out because GetInt cannot check it.
            EXPECT_EQ(std::to_string(reopened.GetInt("Key")), c.expected);
        }
    }
}

TEST_F(PreferenceStoreFile, ANumberThatIsNotFiniteIsNeverWritten) {
    PreferenceStore store = Reopen();
    store.SetFloat("Speed", 1.5f);
    // Infinity and NaN are each refused and leave 1.5 in place, and the two refusals together
    // write a single line.
    store.SetFloat("Speed", std::numeric_limits<float>::infinity());
    store.SetFloat("Speed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(captured.sink->lines.size(), 1u);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(Reopen().GetFloat("Speed"), 1.5f);
}

// Said at the start, while the player can still do something about it, and not again at every save.
TEST_F(PreferenceStoreFile, AReadOnlySaveSaysSoWhenItOpens) {
    // Root can write in spite of the permission bits, so the flush expected to fail would succeed.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    {
        PreferenceStore store = Reopen();
        store.SetInt("Money", 5);
        ASSERT_TRUE(store.Flush());
    }
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a read-only folder" : "a read-only file");
        // Read and execute still allow a folder to be entered and its files opened, but not new
        // files to be made in it. SQLite needs to create its journal beside the database, so a
        // writable save in such a folder cannot be updated either.
        fs::permissions(folder ? fs::path(dir.Path()) : fs::path(path), fs::perms::owner_read | fs::perms::owner_exec);
        // Drops the previous round's line, so the counts below belong to this round alone.
        captured.sink->lines.clear();
        PreferenceStore store = Reopen();
        EXPECT_EQ(store.GetInt("Money"), 5);
        ASSERT_EQ(captured.sink->lines.size(), 1u);
        // The match stops at "the f" so that one check fits both the file round and the folder
        // round.
        EXPECT_TRUE(captured.sink->Contains("progress will not be saved: the f")) << captured.sink->lines[0];
        // This 6 never reaches the file, which is why the second round can expect 5 again.
        store.SetInt("Money", 6);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(captured.sink->lines.size(), 1u);
        // Restores the file before the folder round, so that only the folder stands in the way
        // there, and leaves the folder writable again at the end.
        fs::permissions(folder ? fs::path(dir.Path()) : fs::path(path), fs::perms::owner_all);
    }
}

TEST(PreferenceStoreValues, InMemoryStoreFlushesWithoutAFile) {
    PreferenceStore store = PreferenceStore::InMemory();
    store.SetInt("Money", 3);
    store.DeleteAll();
    store.SetString("Name", "Studio");
    // With no file to write, a flush still counts as a success, unlike in a store whose location
    // could not be opened, where it returns false.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetString("Name"), "Studio");
    EXPECT_FALSE(store.HasKey("Money"));
}

// ---- default location ----

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once the variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // An unset variable and an empty one are restored differently, which is why old_ is an
        // optional and not just a string.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PreferenceStoreDefaultPath, FollowsTheXdgDataDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG path is used: unset, empty and relative values all fall back to
    // .local/share under HOME. With HOME missing too, the save goes into the current directory
    // under a longer file name.
    const Case cases[] = {
        {"/data", "/home/ann", "/data/talent-studio/save.db"},
        {nullptr, "/home/ann", "/home/ann/.local/share/talent-studio/save.db"},
        {"", "/home/ann", "/home/ann/.local/share/talent-studio/save.db"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/talent-studio/save.db"},
        {nullptr, nullptr, "./talent-studio-save.db"},
    };
    for (const auto& c : cases) {
        // Adding a null pointer to a std::string is undefined, so the unset case gets its own
        // text.
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)"));
        // Both guards last for one pass of the loop, so each row starts from the real environment
        // and not from the row before it.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PreferenceStore::DefaultPath(), c.expected);
    }
}

} // namespace

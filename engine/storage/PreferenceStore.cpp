#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

namespace fs = std::filesystem;

namespace engine {
namespace {

// The default rollback journal keeps the save a single file between flushes and needs no shared-memory
// file, so it also works where the directory turns out to be read-only. synchronous=FULL syncs the
// journal before the file is touched: a killed process is safe under any setting, FULL also covers a
// power cut, and a flush happens only on pause, quit and the odd checkpoint, so its cost never shows.
constexpr const char* kSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value"
    ") WITHOUT ROWID";
// Another program briefly reading the save (a backup, say) must not fail a flush.
constexpr int kBusyTimeoutMs = 1000;
// SQLite's companion files; a damaged save is moved aside together with them.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

enum class Outcome { Ready, Damaged, Unavailable };

// SQLITE_ERROR counts too: on a file that opened, it means a schema SQLite cannot even parse.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT || primary == SQLITE_ERROR;
}

Outcome Classify(int rc) { return IsDamage(rc) ? Outcome::Damaged : Outcome::Unavailable; }

std::string ErrorText(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

int Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    return rc;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::optional<std::variant<int, float, std::string>> DecodeRow(sqlite3_stmt* row) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    if (!type) return std::nullopt;
    std::string_view kind = type;
    int storage = sqlite3_column_type(row, 2);
    if (kind == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    if (kind == "float") {
        // SQLite stores NaN as NULL.
        if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
            return static_cast<float>(sqlite3_column_double(row, 2));
        return std::nullopt;
    }
    if (kind == "string" && storage == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
    }
    return std::nullopt;
}

struct Loaded {
    Outcome outcome = Outcome::Unavailable;
    std::string reason;
    sqlite3* db = nullptr; // owned by the caller once returned
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values;
    int unreadable = 0;
};

Loaded Fail(Loaded& loaded, Outcome outcome, std::string reason) {
    if (loaded.db) sqlite3_close_v2(loaded.db);
    loaded.db = nullptr;
    loaded.outcome = outcome;
    loaded.reason = std::move(reason);
    return std::move(loaded);
}

struct SchemaShape {
    int objects = 0;
    bool ours = true;  // every object is our table as we make it
};

// SQLITE_DONE when the whole schema was read.
int ReadSchema(sqlite3* db, SchemaShape& shape) {
    shape = {};
    Statement schema;
    int rc = Prepare(db, "SELECT type, name, sql FROM sqlite_schema", schema);
    while (rc == SQLITE_OK && (rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
        ++shape.objects;
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 2));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0));
        shape.ours = shape.ours && sql && name && type && std::string_view(type) == "table" &&
                     std::string_view(name) == "prefs" && std::string_view(sql) == kSchema;
        rc = SQLITE_OK;
    }
    return rc;
}

// Caught before SQLite sees the file: on closing, SQLite would remove a companion file it had opened,
// and that file belongs with the damaged save.
bool LacksDatabaseHeader(const std::string& path) {
    static constexpr std::string_view kHeader("SQLite format 3\0", 16);
    std::ifstream in(path, std::ios::binary);
    if (!in) return false; // absent or unreadable: SQLite will create it or say why not
    char bytes[kHeader.size()] = {};
    in.read(bytes, sizeof bytes);
    auto got = static_cast<size_t>(in.gcount());
    return got > 0 && std::string_view(bytes, got) != kHeader;
}

// Opens the database and reads every key. The first read is the integrity check, which is also where a
// file that is not a database at all shows up. The full check, not the quick one: only it sees rows out of
// key order, where lookups miss and every later write of a key would hide behind its stale row.
Loaded OpenAndLoad(const std::string& path) {
    Loaded loaded;
    if (LacksDatabaseHeader(path)) return Fail(loaded, Outcome::Damaged, "not a database");
    int rc = sqlite3_open_v2(path.c_str(), &loaded.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(loaded, Outcome::Unavailable, ErrorText(loaded.db, rc));
    sqlite3* db = loaded.db;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    Statement check;
    rc = Prepare(db, "PRAGMA integrity_check", check);
    if (rc != SQLITE_OK) return Fail(loaded, Classify(rc), ErrorText(db, rc));
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        std::string text = verdict ? verdict : "";
        if (text != "ok") return Fail(loaded, Outcome::Damaged, "integrity check: " + text);
    }
    if (rc != SQLITE_DONE) return Fail(loaded, Classify(rc), ErrorText(db, rc));
    check.reset();

    Exec(db, "PRAGMA synchronous = FULL");

    // Our one table exactly as we make it, or nothing yet: anything else (another program's tables, a
    // changed column, a trigger) could refuse every later flush, and the progress would never be saved.
    SchemaShape shape;
    rc = ReadSchema(db, shape);
    if (rc != SQLITE_DONE) return Fail(loaded, Classify(rc), ErrorText(db, rc));
    if (shape.objects == 0) {
        // A new save: its table is made in one transaction that looks again first, so another process
        // making the same table at the same moment is never taken for damage.
        rc = Exec(db, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK && (rc = ReadSchema(db, shape)) == SQLITE_DONE) rc = shape.objects == 0 ? Exec(db, kSchema) : SQLITE_OK;
        if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
        if (rc != SQLITE_OK) {
            std::string error = ErrorText(db, rc);
            if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
            return Fail(loaded, Outcome::Unavailable, error);
        }
    }
    if (shape.objects > 1 || !shape.ours) return Fail(loaded, Outcome::Damaged, "not a save file: unexpected tables");

    Statement rows;
    rc = Prepare(db, "SELECT key, type, value FROM prefs", rows);
    // A database without our table is some other file; it is set aside like a damaged one.
    if (rc != SQLITE_OK) {
        Outcome outcome = (rc & 0xff) == SQLITE_ERROR ? Outcome::Damaged : Classify(rc);
        return Fail(loaded, outcome, "not a save file: " + ErrorText(db, rc));
    }
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        auto value = DecodeRow(rows.get());
        if (!key || !value) {
            ++loaded.unreadable;
            continue;
        }
        loaded.values.insert_or_assign(std::string(key, static_cast<size_t>(sqlite3_column_bytes(rows.get(), 0))),
                                       std::move(*value));
    }
    if (rc != SQLITE_DONE) return Fail(loaded, Classify(rc), ErrorText(db, rc));
    loaded.outcome = Outcome::Ready;
    return loaded;
}

std::string FormatFloat(double value) {
    char text[40];
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A number written out in full; a text holding anything else is no number.
std::optional<double> ParseWholeNumber(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string Shorten(const std::string& text) { return text.size() <= 40 ? text : text.substr(0, 40) + "..."; }

bool AnyExists(const std::string& base) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) return true;
    for (const char* suffix : kCompanionSuffixes)
        if (fs::exists(fs::symlink_status(base + suffix, ec))) return true;
    return false;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the save and its companions to <path>.damaged-<stamp>[-n]; returns the new name of the save,
// or nullopt (with `error`) when the save itself could not be moved. Nothing is ever deleted.
std::optional<std::string> SetAside(const std::string& path, std::string& error) {
    const std::string base = path + ".damaged-" + Timestamp();
    std::string target = base;
    for (int n = 2; AnyExists(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
        if (!fs::exists(fs::symlink_status(path + suffix, ec))) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) error += (error.empty() ? "" : "; ") + std::string("could not move ") + path + suffix + ": " + ec.message();
    }
    return target;
}

// Why nothing could be written to the save, or empty: the file itself, or the folder that must take the
// journal of every flush.
std::string ReadOnlyReason(sqlite3* db, const std::string& path) {
    if (sqlite3_db_readonly(db, "main") == 1) return "the file is read-only";
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is read-only (" + std::strerror(errno) + ")";
    return "";
}

} // namespace

void PreferenceStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

PreferenceStore::PreferenceStore(std::string path, Log* log) : path_(std::move(path)), log_(log) {}
PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&&) noexcept = default;
PreferenceStore::~PreferenceStore() = default;

PreferenceStore PreferenceStore::Open(const std::string& path, Log* log) {
    PreferenceStore store(path, log);
    if (path.empty()) {
        store.Report("No save file path given; progress this session is kept in memory only");
        return store;
    }
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec); // a failure shows up as the open failing

    Loaded loaded = OpenAndLoad(path);
    if (loaded.outcome == Outcome::Damaged) {
        std::string error;
        auto aside = SetAside(path, error);
        if (!aside) {
            store.Report("Save file " + path + " is damaged (" + loaded.reason + ") and could not be moved aside (" +
                         error + "); it is left untouched and progress this session is kept in memory only");
            return store;
        }
        store.Report("Save file " + path + " is damaged (" + loaded.reason + "); moved it to " + *aside +
                     " and started a fresh save" + (error.empty() ? "" : " (" + error + ")"));
        loaded = OpenAndLoad(path);
        // A fresh file that still reads as damaged is not worth a second round of renaming.
        if (loaded.outcome == Outcome::Damaged) loaded.outcome = Outcome::Unavailable;
    }
    if (loaded.outcome == Outcome::Unavailable) {
        // NOTE: no retry later on: the old save may exist but be unreadable right now, and writing a fresh
        // file over it would lose it.
        store.Report("Cannot open or create save file " + path + " (" + loaded.reason +
                     "); progress this session is kept in memory only");
        return store;
    }
    store.db_.reset(loaded.db);
    store.values_ = std::move(loaded.values);
    if (std::string why = ReadOnlyReason(loaded.db, path); !why.empty()) {
        // Said now, while the player can still do something about it; the failing saves say nothing more.
        store.Report("Save file " + path + ": progress will not be saved: " + why);
        store.flushFailureReported_ = true;
    }
    if (loaded.unreadable > 0)
        store.Report("Save file " + path + ": ignored " + std::to_string(loaded.unreadable) +
                     " entries that could not be read");
    return store;
}

PreferenceStore PreferenceStore::InMemory() {
    PreferenceStore store("", nullptr);
    Loaded loaded = OpenAndLoad(":memory:");
    store.db_.reset(loaded.db);
    return store;
}

bool PreferenceStore::HasDataHome() { return DefaultPath() != "./talent-studio-save.db"; }

std::string PreferenceStore::DefaultPath() {
    // Relative values are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "talent-studio" / "save.db").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local/share/talent-studio/save.db").string();
    return "./talent-studio-save.db";
}

template <class T> const T* PreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

int PreferenceStore::ReadInt(std::string_view key, int defaultValue, int low, int high) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    std::optional<double> number;
    std::string held;
    if (const int* i = std::get_if<int>(&it->second)) {
        number = *i;
    } else if (const float* f = std::get_if<float>(&it->second)) {
        number = *f;
        held = "the number " + FormatFloat(*f);
    } else {
        const std::string& text = std::get<std::string>(it->second);
        number = ParseWholeNumber(text);
        held = "the text \"" + Shorten(text) + "\"";
    }
    if (!number || !std::isfinite(*number) || *number != std::floor(*number)) {
        Refuse(key, "holds " + held + " where a whole number belongs");
        return defaultValue;
    }
    const double clamped = std::clamp(*number, static_cast<double>(low), static_cast<double>(high));
    const int value = static_cast<int>(clamped);
    if (!held.empty()) Report("Save: " + std::string(key) + " held " + held + "; read as " + std::to_string(value));
    if (clamped != *number)
        Report("Save: " + std::string(key) + " was " + FormatFloat(*number) + ", outside " + std::to_string(low) + " to " +
               std::to_string(high) + "; read as " + std::to_string(value));
    if (!held.empty() || clamped != *number) Set(key, value);
    return value;
}

bool PreferenceStore::ReadBool(std::string_view key, bool defaultValue) {
    return ReadInt(key, defaultValue ? 1 : 0, 0, 1) == 1;
}

std::string PreferenceStore::ReadText(std::string_view key, std::string_view defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (const std::string* text = std::get_if<std::string>(&it->second)) return *text;
    const int* i = std::get_if<int>(&it->second);
    const float* f = std::get_if<float>(&it->second);
    if (f && !std::isfinite(*f)) {
        Refuse(key, "holds the number " + FormatFloat(*f) + " where a text belongs");
        return std::string(defaultValue);
    }
    std::string text = i ? std::to_string(*i) : FormatFloat(*f);
    Report("Save: " + std::string(key) + " held the number " + text + " where a text belongs; read as \"" + text + "\"");
    Set(key, text);
    return text;
}

void PreferenceStore::Refuse(std::string_view key, const std::string& why) {
    values_.erase(std::string(key));
    dirty_.emplace(key);
    if (!db_ || path_.empty()) {
        Report("Save: " + std::string(key) + " " + why + "; it is left out");
        return;
    }
    std::string error;
    db_.reset();
    auto aside = SetAside(path_, error);
    if (!aside) {
        // NOTE: the file stays where it is and nothing is written to it again this run: it may be the
        // only copy of the player's progress.
        Report("Save file " + path_ + ": " + std::string(key) + " " + why + ", and the file could not be moved aside (" +
               error + "); progress this session is kept in memory only");
        return;
    }
    Loaded fresh = OpenAndLoad(path_);
    if (fresh.outcome == Outcome::Ready) db_.reset(fresh.db);
    else if (fresh.db) sqlite3_close_v2(fresh.db);
    // The new file starts empty: everything still held goes into it with the next flush.
    for (const auto& [name, value] : values_) dirty_.insert(name);
    Report("Save file " + path_ + ": " + std::string(key) + " " + why + "; the file was moved to " + *aside +
           " as it was, and the game goes on with the rest of its progress" +
           (db_ ? "" : " (no new save file could be made: " + fresh.reason + ")"));
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        if (nonFiniteReported_.emplace(key).second)
            Report("Save: " + std::string(key) + " would be " + FormatFloat(value) + "; it keeps its last value");
        return;
    }
    Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PreferenceStore::Set(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_.emplace(key);
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_.emplace(key);
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

void PreferenceStore::HoldFlushes() { ++holds_; }

bool PreferenceStore::ReleaseFlushes() {
    if (holds_ > 0) --holds_;
    if (holds_ > 0 || !flushAsked_) return true;
    flushAsked_ = false;
    return Flush();
}

bool PreferenceStore::Flush() {
    if (holds_ > 0) {
        flushAsked_ = true;
        return true;
    }
    if (!db_) {
        if (!flushFailureReported_) Report("Progress not saved: no save file is open (" + path_ + ")");
        flushFailureReported_ = true;
        return false;
    }
    if (!clearAll_ && dirty_.empty()) return true;

    sqlite3* db = db_.get();
    Statement upsert, erase;
    bool ok = Exec(db, "BEGIN IMMEDIATE") == SQLITE_OK &&
              (!clearAll_ || Exec(db, "DELETE FROM prefs") == SQLITE_OK) &&
              Prepare(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", upsert) == SQLITE_OK &&
              Prepare(db, "DELETE FROM prefs WHERE key = ?1", erase) == SQLITE_OK;
    for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
        auto it = values_.find(*key);
        sqlite3_stmt* statement = it == values_.end() ? erase.get() : upsert.get();
        sqlite3_bind_text(statement, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        if (it != values_.end()) {
            if (const int* i = std::get_if<int>(&it->second)) {
                sqlite3_bind_text(statement, 2, "int", -1, SQLITE_STATIC);
                sqlite3_bind_int(statement, 3, *i);
            } else if (const float* f = std::get_if<float>(&it->second)) {
                sqlite3_bind_text(statement, 2, "float", -1, SQLITE_STATIC);
                sqlite3_bind_double(statement, 3, *f);
            } else {
                const auto& s = std::get<std::string>(it->second);
                sqlite3_bind_text(statement, 2, "string", -1, SQLITE_STATIC);
                sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        ok = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    ok = ok && Exec(db, "COMMIT") == SQLITE_OK;

    if (ok) {
        dirty_.clear();
        clearAll_ = false;
        flushFailureReported_ = false;
        return true;
    }
    std::string error = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    if (!flushFailureReported_)
        Report("Could not write save file " + path_ + " (" + error + "); the changes are kept for the next save");
    flushFailureReported_ = true;
    return false;
}

bool PreferenceStore::BackupTo(const std::string& target, std::string& error) const {
    if (!db_ || path_.empty()) {
        error = "no save file is open";
        return false;
    }
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db guard(copy);
    if (rc != SQLITE_OK) {
        error = ErrorText(copy, rc);
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_.get(), "main");
    if (!backup) {
        error = sqlite3_errmsg(copy);
        return false;
    }
    // All pages in one step: the save is small, and one step is one consistent picture of it.
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errstr(rc);
        return false;
    }
    return true;
}

std::optional<PreferenceStore::Values> PreferenceStore::ReadSaveFile(const std::string& path, std::string& why) {
    if (LacksDatabaseHeader(path)) {
        why = "not a save file";
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        why = "no such file";
        return std::nullopt;
    }
    // Read-only, so that checking a file never changes it, nor makes a table in an empty one.
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        why = ErrorText(raw, rc);
        return std::nullopt;
    }
    Statement check;
    rc = Prepare(raw, "PRAGMA integrity_check", check);
    while (rc == SQLITE_OK && (rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            why = std::string("damaged (") + (verdict ? verdict : "") + ")";
            return std::nullopt;
        }
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) {
        why = "damaged (" + ErrorText(raw, rc) + ")";
        return std::nullopt;
    }
    check.reset();
    SchemaShape shape;
    if (ReadSchema(raw, shape) != SQLITE_DONE || shape.objects != 1 || !shape.ours) {
        why = "not a save file of this game";
        return std::nullopt;
    }
    Statement rows;
    Values values;
    rc = Prepare(raw, "SELECT key, type, value FROM prefs", rows);
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        auto value = DecodeRow(rows.get());
        if (!key || !value) {
            why = "an entry that cannot be read";
            return std::nullopt;
        }
        values.insert_or_assign(std::string(key, static_cast<size_t>(sqlite3_column_bytes(rows.get(), 0))), std::move(*value));
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) {
        why = "damaged (" + ErrorText(raw, rc) + ")";
        return std::nullopt;
    }
    return values;
}

void PreferenceStore::ReplaceAll(const Values& values) {
    DeleteAll();
    for (const auto& [key, value] : values) Set(key, value);
}

void PreferenceStore::Report(const std::string& line) const {
    if (log_) log_->Write(line);
}

} // namespace engine

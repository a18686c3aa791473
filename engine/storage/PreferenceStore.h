#pragma once
// The save: typed keys in one SQLite file. Writes stay in memory until Flush(), which commits every change
// since the last flush in one transaction, so a crash leaves the file exactly as at the last flush.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class Log;

class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // Never fails: a damaged file is set aside and the store starts fresh; if no file can be made at all,
    // the store keeps working in memory and Flush() returns false. `log` may be null.
    static PreferenceStore Open(const std::string& path, Log* log);
    // No file; Flush() goes through SQLite's in-memory database and succeeds.
    static PreferenceStore InMemory();
    // $XDG_DATA_HOME/talent-studio/save.db, else $HOME/.local/share/talent-studio/save.db,
    // else ./talent-studio-save.db.
    static std::string DefaultPath();
    // Whether DefaultPath() found a data folder to use; otherwise the save is in the working folder.
    static bool HasDataHome();

    PreferenceStore(PreferenceStore&&) noexcept;
    PreferenceStore& operator=(PreferenceStore&&) noexcept;
    ~PreferenceStore();

    // A key that is absent, or holds another type, reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // Reads of what the game keeps, checked where they are read. A value of another type is converted
    // when nothing is lost (3.0 or "3" for a whole number, a number for a text), with one log line; one
    // outside [low, high] is clamped, with one log line naming the key. Either way the store keeps the
    // value as read, so the next read says nothing and the next flush writes it. A value that cannot be
    // converted gives the default and the save is set aside (Refuse).
    int ReadInt(std::string_view key, int defaultValue, int low, int high);
    bool ReadBool(std::string_view key, bool defaultValue);
    std::string ReadText(std::string_view key, std::string_view defaultValue);
    // For a value the game cannot use at all: the file is moved aside as it is, exactly like a damaged
    // one, with a message naming the key; a new file takes the progress from the next flush on, every
    // other value as loaded and the key at whatever the game sets.
    void Refuse(std::string_view key, const std::string& why);
    // Where the store's lines go from now on; null for nowhere.
    void SetLog(Log* log) { log_ = log; }
    // One line of the store's log (the player sees it on the terminal too).
    void Note(const std::string& line) const { Report(line); }

    void SetInt(std::string_view key, int value);
    // A number that is not finite is never written: the key keeps its value, with one log line.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // Every key held, sorted.
    std::vector<std::string> Keys() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every change since the last successful flush. On failure nothing is lost: the changes
    // stay pending and the next flush tries again. While flushes are held, it only asks for the flush
    // that ReleaseFlushes() makes, and returns true.
    bool Flush();

    // Between the two, every flush asked for becomes one, made on release: what all the owners save on
    // one pause or quit lands in a single transaction, never half of it. Holds nest.
    void HoldFlushes();
    bool ReleaseFlushes();

    // The file behind the store; empty for InMemory().
    const std::string& Path() const { return path_; }

    // A consistent copy of what was last flushed, written to `target` with SQLite's online backup (a
    // file there is replaced). False, with the reason in `error`, when there is no file or it fails.
    bool BackupTo(const std::string& target, std::string& error) const;
    // Every key of another save file, read without changing it, checked as a save is on open: its
    // integrity, our one table, every row readable. Nothing, with the reason in `why`, otherwise.
    static std::optional<Values> ReadSaveFile(const std::string& path, std::string& why);
    // All keys replaced by `values`, written at the next flush.
    void ReplaceAll(const Values& values);
    const Values& All() const { return values_; }

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;

    PreferenceStore(std::string path, Log* log);
    void Set(std::string_view key, Value value);
    void Report(const std::string& line) const;
    template <class T> const T* Find(std::string_view key) const;

    std::string path_;
    Log* log_ = nullptr;
    Db db_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool clearAll_ = false;
    bool flushFailureReported_ = false;
    std::set<std::string, std::less<>> nonFiniteReported_;
    int holds_ = 0;
    bool flushAsked_ = false;
};

} // namespace engine

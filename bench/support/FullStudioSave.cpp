/*
 * Sets up studio saves for runs of the whole game. MakeFullStudioSave lets a real session create
 * the save and quit, then edits save.db through SQLite; a later session given SessionOptions on
 * the same folder starts from the edited save. SavedKeys reads the key column back.
 */
#include "bench/support/FullStudioSave.h"

#include <unistd.h>

#include <stdexcept>

#include <sqlite3.h>

#include "app/GameSession.h"

namespace bench {

namespace fs = std::filesystem;

namespace {

void Sql(const fs::path& save, const std::string& sql) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(save.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Copied before sqlite3_close, because the message belongs to the handle. A failed open can
    // still leave a handle, so it is closed either way.
    const std::string error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    if (!ok) throw std::runtime_error(save.string() + ": " + error);
}

} // namespace

fs::path ScratchDir(const std::string& name, bool onDisk) {
    const bool shm = !onDisk && fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0;
    // The process id keeps parallel runs apart; the same name within one process gives the same
    // folder again.
    fs::path dir = (shm ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                   ("ts-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(dir);
    return dir;
}

app::Options SessionOptions(const fs::path& dir) {
    app::Options options;
    options.headless = true;
    options.dataDir = TS_DATA_DIR;
    options.savePath = (dir / "save.db").string();
    options.logPath = (dir / "game.log").string();
    return options;
}

void MakeFullStudioSave(const fs::path& dir) {
    {
        // The block ends this session before Sql opens the file it was using.
        app::GameSession first(SessionOptions(dir));
        if (!first.Start()) throw std::runtime_error(first.Error());
        first.Frame(kStep);
        first.Quit();
    }
    // UPDATE changes only rows that exist, hence the first start. The escaped underscore is
    // literal; plain, LIKE would let it match any character.
    Sql(dir / "save.db", "UPDATE prefs SET value = 1 WHERE key LIKE 'Purchased\\_%' ESCAPE '\\';"
                         "INSERT OR REPLACE INTO prefs VALUES ('TutorComplete', 'int', 1);"
                         "INSERT OR REPLACE INTO prefs VALUES ('CountHumanPassedCasting', 'int', " +
                             std::to_string(kFullTeam) + ");"
                         "INSERT OR REPLACE INTO prefs VALUES ('CurrentCountMoney', 'string', '1000000');");
}

std::vector<std::string> SavedKeys(const fs::path& save) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // A save that cannot be opened or has no prefs table gives an empty list, not an exception.
    if (sqlite3_open(save.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return keys;
}

} // namespace bench

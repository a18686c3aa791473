#pragma once
// One game per save: a lock on a file beside the save (`save.db.lock`), held for as long as this object
// lives. The system drops it when the process ends however it ends, so a killed game never leaves its
// save locked. The lock is advisory: it keeps out other copies of the game, not other programs.
#include <optional>
#include <string>

namespace engine {

class SaveLock {
public:
    enum class Result { Held, InUse, Unavailable };

    // Takes the lock for the save at `savePath`. InUse: another process holds it (`holder` names it when
    // it can). Unavailable: no lock file could be made or opened (a read-only folder with no save yet);
    // then there is nothing another copy could overwrite either, and the run goes on. `why` says what failed.
    static SaveLock Acquire(const std::string& savePath, Result& result, std::string& why);

    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    ~SaveLock();
    bool Held() const { return fd_ >= 0; }

    static std::string LockPath(const std::string& savePath) { return savePath + ".lock"; }

private:
    SaveLock() = default;
    int fd_ = -1;
};

} // namespace engine

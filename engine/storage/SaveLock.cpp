#include "engine/storage/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace engine {

namespace {

// The holder writes its process id into the lock file, so the copy that is turned away can name it.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return "";
    return "process " + pid;
}

} // namespace

SaveLock SaveLock::Acquire(const std::string& savePath, Result& result, std::string& why) {
    SaveLock lock;
    std::error_code ec;
    if (auto dir = std::filesystem::path(savePath).parent_path(); !dir.empty())
        std::filesystem::create_directories(dir, ec);  // a failure shows as the open failing
    const std::string path = LockPath(savePath);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // In a read-only folder the save itself can still be read, and locked: it cannot be renamed or
    // replaced there, so it stays the same file for the whole run.
    if (fd < 0) fd = open(savePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result = Result::Unavailable;
        why = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return lock;
    }
    // flock, not fcntl locks: those belong to the process and SQLite's own use of them would drop ours.
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        if (error == EWOULDBLOCK) {
            result = Result::InUse;
            why = HolderOf(fd);
        } else {
            result = Result::Unavailable;
            why = "cannot lock " + path + ": " + std::strerror(error);
        }
        close(fd);
        return lock;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // The id is only a courtesy to the next copy; the lock is what counts. It is written over the last
    // one, and the file cut only when that was longer: a cut waits on the file system's journal, and the
    // last id is most often as long. A save opened read-only takes neither.
    struct stat info {};
    const bool written = pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    if (written && fstat(fd, &info) == 0 && info.st_size != static_cast<off_t>(pid.size())) {
        if (ftruncate(fd, static_cast<off_t>(pid.size())) != 0) {
            // Left longer, the file names no process to the next copy.
        }
    }
    lock.fd_ = fd;
    result = Result::Held;
    return lock;
}

SaveLock::SaveLock(SaveLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) close(fd_);
}

} // namespace engine

#include "engine/storage/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace engine {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t have = 0;
    char more[4096];
    for (;;) {
        // Past the size it gave, a file that grew (or is no plain file) is read on in small pieces.
        const bool room = have < text.size();
        const ssize_t got = room ? ::read(fd, text.data() + have, text.size() - have) : ::read(fd, more, sizeof more);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (!room) text.append(more, static_cast<std::size_t>(got));
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    text.resize(have);
    return text;
}

} // namespace engine

/*
 * Keeps one navmesh in a folder as a file made of a fixed header and the raw data. Store writes to
 * a temporary name, renames it into place and then removes the other meshes there; Load gives data
 * back only when header, length and checksum all agree, and nothing otherwise.
 */
#include "engine/nav/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'T', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormat = 1;
constexpr const char* kPrefix = "navmesh-";
constexpr const char* kSuffix = ".bin";
constexpr std::size_t kLargest = 64u << 20;  // no studio's mesh comes near it: a larger file is not ours

// Written and read as raw bytes, so the order and widths of the fields are the file format: a
// change here needs a new kFormat.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t detourVersion;
    std::uint64_t key;
    std::uint64_t size;
    std::uint64_t checksum;  // of the data after the header
};

std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
    NavMeshKey h;
    h.Add(data, size);
    return h.Value();
}

} // namespace

void NavMeshKey::Add(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    // The product wraps modulo 2^64, as the hash expects. Bytes split over several calls hash as
    // if added at once, which is why the vector form adds its length first.
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
}

std::string NavMeshCache::PathOf(std::uint64_t key) const {
    // The name takes 8 + 16 + 4 characters and the terminator, 29 in all.
    char name[40];
    std::snprintf(name, sizeof name, "%s%016llx%s", kPrefix, static_cast<unsigned long long>(key), kSuffix);
    return (fs::path(folder_) / name).string();
}

std::optional<std::vector<unsigned char>> NavMeshCache::Load(std::uint64_t key) const {
    if (folder_.empty()) return std::nullopt;
    std::ifstream in(PathOf(key), std::ios::binary);
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
    // The size is checked before it is used to allocate, so a damaged header cannot ask for a huge
    // buffer.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat ||
        h.detourVersion != DT_NAVMESH_VERSION || h.key != key || h.size == 0 || h.size > kLargest)
        return std::nullopt;
    std::vector<unsigned char> data(static_cast<std::size_t>(h.size));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) return std::nullopt;
    // A byte beyond the announced size means this is not the file Store wrote.
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    if (Checksum(data.data(), data.size()) != h.checksum) return std::nullopt;
    return data;
}

bool NavMeshCache::Store(std::uint64_t key, const unsigned char* data, std::size_t size) const {
    if (folder_.empty() || !data || size == 0 || size > kLargest) return false;
    const std::string path = PathOf(key);
    const std::string temporary = path + ".part";
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.detourVersion = DT_NAVMESH_VERSION;
    h.key = key;
    h.size = size;
    h.checksum = Checksum(data, size);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // A stream's failure sticks, so this one test also catches a failed open or a failed write
        // above.
        if (!out.flush()) {
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
    }
    // Whole or not at all: a reader never sees half a file.
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    // The meshes of earlier scenes are of no more use.
    const std::string keep = fs::path(path).filename().string();
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != keep && name.rfind(kPrefix, 0) == 0 && name.size() > std::strlen(kSuffix) &&
            name.compare(name.size() - std::strlen(kSuffix), std::string::npos, kSuffix) == 0) {
            // A file that cannot be removed does not matter: the new mesh is already in place.
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
    return true;
}

} // namespace engine

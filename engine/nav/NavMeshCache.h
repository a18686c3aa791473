#pragma once
// Detour's navmesh data kept on the disk by a hash of everything it was built from, so a start with
// the same floors and obstacles reads it back instead of building it again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// FNV-1a over the bytes of the build's inputs, in the order they are added.
class NavMeshKey {
public:
    void Add(const void* bytes, std::size_t size);
    template <typename T>
    void Add(const std::vector<T>& values) {
        const std::uint64_t n = values.size();
        Add(&n, sizeof n);
        Add(values.data(), values.size() * sizeof(T));
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

class NavMeshCache {
public:
    // `folder` empty: nothing is kept.
    explicit NavMeshCache(std::string folder) : folder_(std::move(folder)) {}

    // The data kept for `key`; nothing when there is none, or it is damaged or of another build.
    std::optional<std::vector<unsigned char>> Load(std::uint64_t key) const;
    // Keeps the data for `key` in place of any other; false (and nothing kept) when it cannot be written.
    bool Store(std::uint64_t key, const unsigned char* data, std::size_t size) const;
    // The file of `key`.
    std::string PathOf(std::uint64_t key) const;

private:
    std::string folder_;
};

} // namespace engine

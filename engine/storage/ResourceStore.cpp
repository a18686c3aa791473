/*
 * Maps a resource path to a file under the root and reads it whole. LoadText and Describe apply
 * the same path check and walk the same ordered candidates, so an error message names the file
 * that loading would pick. Nothing is cached: each call asks the file system again.
 */
#include "engine/storage/ResourceStore.h"

#include <array>
#include <filesystem>

#include "engine/storage/WholeFile.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr std::array<std::string_view, 3> kExtensions = {".json", ".txt", ""};

bool IsSafe(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // Whole segments are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& segment : fs::path(path))
        if (segment == "..") return false;
    return true;
}

std::array<fs::path, kExtensions.size()> Candidates(const std::string& root, std::string_view path) {
    std::array<fs::path, kExtensions.size()> out;
    // The extension is appended, never swapped: "a.txt" is tried as "a.txt.json", "a.txt.txt",
    // then "a.txt".
    for (size_t i = 0; i < kExtensions.size(); ++i)
        out[i] = fs::path(root) / (std::string(path) + std::string(kExtensions[i]));
    return out;
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

ResourceStore::ResourceStore(std::string resourcesRoot) : root_(std::move(resourcesRoot)) {}

std::optional<std::string> ResourceStore::LoadText(std::string_view path) const {
    if (!IsSafe(path)) return std::nullopt;
    for (const auto& candidate : Candidates(root_, path)) {
        if (!IsFile(candidate)) continue;
        return ReadWholeFile(candidate.string());
    }
    return std::nullopt;
}

std::string ResourceStore::Describe(std::string_view path) const {
    if (!IsSafe(path)) return "\"" + std::string(path) + "\" (refused: not a path inside " + root_ + ")";
    auto candidates = Candidates(root_, path);
    for (const auto& candidate : candidates)
        if (IsFile(candidate)) return candidate.string();
    return candidates.front().string();
}

} // namespace engine

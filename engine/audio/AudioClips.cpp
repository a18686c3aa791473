/*
 * Finds clips by name and keeps them. Get answers from the cache or calls Load once and stores the
 * outcome, null included, so a bad name is neither read nor logged again until SetDirectory
 * empties the cache.
 */
#include "engine/audio/AudioClips.h"

#include <filesystem>
#include "engine/core/Log.h"
#include "engine/storage/WholeFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A clip name is a file name under the sounds folder, never a way out of it.
bool SafeName(std::string_view name) {
    // "Reward" and "ui/Reward" pass; "/Reward", "../Reward" and "ui/../Reward" do not, since one
    // ".." part anywhere is enough to refuse.
    const fs::path p(name);
    if (name.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

} // namespace

void AudioClips::SetDirectory(std::string directory) {
    directory_ = std::move(directory);
    // Drops only the cache's share: a clip still held elsewhere lives on. The new generation makes
    // Audio::PlayMusic look its clip up again.
    cache_.clear();
    ++generation_;
}

std::string AudioClips::PathOf(std::string_view name) const {
    return (fs::path(directory_) / (std::string(name) + ".wav")).string();
}

std::shared_ptr<const ClipData> AudioClips::Get(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto clip = Load(name);
    cache_.emplace(std::string(name), clip);
    return clip;
}

std::shared_ptr<const ClipData> AudioClips::Load(std::string_view name) const {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const ClipData> {
        if (log_) log_->Write("Sound clip \"" + std::string(name) + "\" " + why);
        return nullptr;
    };
    if (!SafeName(name)) return fail("is not a clip name under the sounds folder");
    const std::string path = PathOf(name);
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return fail("not found: " + path);
    std::string error;
    auto sound = ParseWav(*bytes, &error);
    if (!sound) return fail("cannot be played: " + path + ": " + error);
    return std::make_shared<const ClipData>(ClipData{std::string(name), std::move(*sound)});
}

} // namespace engine

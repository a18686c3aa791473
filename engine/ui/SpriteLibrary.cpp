/*
 * Maps sprite names to PNG files under a root folder and remembers the size of each one asked for.
 */
#include "engine/ui/SpriteLibrary.h"

#include <filesystem>

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/storage/ResourceStore.h"

namespace engine {

std::string SpriteLibrary::NextToResources(const ResourceStore& resources) {
    std::filesystem::path dir(resources.Root());
    // Without this step a trailing slash would make the result data/Resources/Sprites.
    if (!dir.has_filename()) dir = dir.parent_path();  // "data/Resources/"
    return (dir.parent_path() / "Sprites").string();
}

void SpriteLibrary::SetRoot(std::string directory) {
    root_ = std::move(directory);
    // The remembered sizes, misses included, belong to the old root.
    sizes_.clear();
}

std::string SpriteLibrary::FileOf(std::string_view name) const {
    if (name.empty()) return {};
    const std::filesystem::path relative{std::string(name) + ".png"};
    // Joining an absolute path to the root would replace the root altogether.
    if (relative.is_absolute()) return {};
    for (const auto& part : relative)
        if (part == "..") return {};
    return (std::filesystem::path(root_) / relative).string();
}

std::optional<glm::ivec2> SpriteLibrary::PixelSize(std::string_view name) const {
    if (auto it = sizes_.find(name); it != sizes_.end()) return it->second;
    std::optional<glm::ivec2> size;
    const std::string file = FileOf(name);
    int w = 0, h = 0, channels = 0;
    if (!file.empty() && stbi_info(file.c_str(), &w, &h, &channels) && w > 0 && h > 0) size = glm::ivec2(w, h);
    else if (log_) log_->Write("Sprite not found: \"" + std::string(name) + "\" (" + (file.empty() ? std::string("not a sprite name") : file) + ")");
    // Failures are stored too, so a missing sprite is neither read nor logged again until SetRoot
    // clears the map.
    sizes_.emplace(std::string(name), size);
    return size;
}

} // namespace engine

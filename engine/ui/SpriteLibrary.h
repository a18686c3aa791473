#pragma once
// The game's pictures by name: "UI/Coin" is <root>/UI/Coin.png (the root is data/Sprites).
// Sizes come from the PNG header alone; the renderer loads the pixels itself.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

class Log;
class ResourceStore;

class SpriteLibrary {
public:
    // What a missing sprite measures: the size a new rectangle has.
    static constexpr glm::ivec2 kMissingSize{100, 100};

    explicit SpriteLibrary(const Log* log = nullptr, std::string root = {}) : log_(log), root_(std::move(root)) {}
    // The Sprites folder beside the resources folder: data/Resources → data/Sprites.
    static std::string NextToResources(const ResourceStore& resources);

    void SetRoot(std::string directory);
    const std::string& Root() const { return root_; }
    // The file of a sprite; empty for an empty name or one that would leave the root.
    std::string FileOf(std::string_view name) const;
    // Its size in pixels; nothing when the file is missing or not a picture, which is logged once per name.
    std::optional<glm::ivec2> PixelSize(std::string_view name) const;
    glm::ivec2 PixelSizeOr(std::string_view name, glm::ivec2 fallback = kMissingSize) const {
        return PixelSize(name).value_or(fallback);
    }

private:
    const Log* log_;
    std::string root_;
    mutable std::map<std::string, std::optional<glm::ivec2>, std::less<>> sizes_;
};

} // namespace engine

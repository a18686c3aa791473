#pragma once
// Text resources shipped with the game, loaded by path: "Rooms/Gym" -> <root>/Rooms/Gym.json.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ResourceStore {
public:
    explicit ResourceStore(std::string resourcesRoot);

    // Tries <root>/<path>.json, then .txt, then the path as given. Absolute paths and ".." segments
    // are refused, so a table can never name a file outside the resources.
    std::optional<std::string> LoadText(std::string_view path) const;

    // The file a resource comes from (or would, were it there), for error messages.
    std::string Describe(std::string_view path) const;

    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

} // namespace engine

#include "engine/input/Input.h"

#include <array>
#include <string>
#include <utility>

namespace engine {

std::optional<KeyCode> KeyFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, KeyCode>, 12> kNames{{
        {"0", KeyCode::Alpha0}, {"1", KeyCode::Alpha1}, {"2", KeyCode::Alpha2}, {"3", KeyCode::Alpha3},
        {"4", KeyCode::Alpha4}, {"5", KeyCode::Alpha5}, {"6", KeyCode::Alpha6}, {"7", KeyCode::Alpha7},
        {"8", KeyCode::Alpha8}, {"9", KeyCode::Alpha9}, {"escape", KeyCode::Escape}, {"space", KeyCode::Space},
    }};
    for (const auto& [n, k] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

void Input::BeginFrame() {
    keysDown_.clear();
    keysDown_.insert(queuedKeys_.begin(), queuedKeys_.end());
    queuedKeys_.clear();
}

} // namespace engine

#pragma once
// What the player did this frame. Events are queued by the front end (or an input script)
// and become visible to the game at the input step of the next frame.
#include <set>
#include <string_view>
#include <optional>
#include <vector>

namespace engine {

enum class KeyCode { Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Escape, Space };

std::optional<KeyCode> KeyFromName(std::string_view name);

class Input {
public:
    // Front end side.
    void QueueKeyDown(KeyCode key) { queuedKeys_.push_back(key); }

    // The input step of the frame.
    void BeginFrame();

    // Game side.
    bool GetKeyDown(KeyCode key) const { return keysDown_.count(key) != 0; }

private:
    std::vector<KeyCode> queuedKeys_;
    std::set<KeyCode> keysDown_;
};

} // namespace engine

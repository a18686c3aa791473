#pragma once
// A script of input events by frame number, for headless runs and tests:
//
//   # comment
//   120 key 2        a key goes down in frame 120
//   300 pause        the application goes to the background (and 360 resume)
//   900 quit
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct InputEvent {
    enum class Kind { Key, Pause, Resume, Quit };
    long frame = 0;
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::Alpha0;
};

struct InputScript {
    std::vector<InputEvent> events;  // in frame order

    // Throws std::runtime_error naming the line of a malformed event.
    static InputScript Parse(std::string_view text, std::string_view fileName = "input");
    std::vector<InputEvent> EventsAt(long frame) const;
};

} // namespace engine

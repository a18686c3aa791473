#pragma once
// A script of input events by frame number, for headless runs and tests:
//
//   # comment
//   120 key 2        a key goes down in frame 120
//   300 pause        the application goes to the background (and 360 resume)
//   320 offline      the device loses its network (and 380 online)
//   900 quit
//   400 tap 540 960              a finger down at a screen point in frame 400, up in 401
//   410 tap @UI/Shop/BuyButton   the same at the centre of an interface element or a scene object
//   500 drag 100 900 700 900 30  down at the first point, even moves over 30 frames, up in the next
//   600 pinch 540 960 200 400 10 two fingers about a centre, 200 px apart, spreading to 400 over 10 frames
//
// Points are screen pixels with the origin at the bottom-left. Each gesture takes the lowest finger
// ids that no other gesture holds at the same time.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace engine {

struct InputEvent {
    enum class Kind { Key, Pause, Resume, Quit, Offline, Online, Tap, Drag, Pinch };
    long frame = 0;
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::Alpha0;
    // Gestures.
    std::size_t line = 0;
    glm::vec2 from{0.f};  // the tap point, the drag's start, the pinch's centre
    glm::vec2 to{0.f};    // the drag's end
    std::string path;     // a tap on an object, resolved when the tap happens
    float distanceFrom = 0.f, distanceTo = 0.f;
    long frames = 0;
    std::vector<int> fingers;
};

// Where a path's object is on screen, or nothing with the reason in `why`.
using ScreenPointResolver = std::function<std::optional<glm::vec2>(const std::string& path, std::string& why)>;

struct InputScript {
    // No run gets this far (over five years at 60 frames a second); a frame past it is a typing error,
    // and frame arithmetic below it never overflows.
    static constexpr long kLastFrame = 10'000'000'000L;

    std::vector<InputEvent> events;  // in frame order
    std::string fileName = "input";

    // Throws std::runtime_error naming the line of a malformed event.
    static InputScript Parse(std::string_view text, std::string_view fileName = "input");
    std::vector<InputEvent> EventsAt(long frame) const;
    // Queues the finger downs, moves and ups of the gestures in `frame`. Throws std::runtime_error
    // naming the line when a tap's path cannot be placed on screen, or a gesture starts off the screen.
    // Frames come in order: each call looks only at the gestures that start or go on in it.
    void QueueTouches(long frame, Input& input, const ScreenPointResolver& resolve);

private:
    std::size_t nextGesture_ = 0;        // the first gesture not yet started
    std::vector<std::size_t> holding_;   // gestures under way
    long lastTouchFrame_ = 0;
};

} // namespace engine

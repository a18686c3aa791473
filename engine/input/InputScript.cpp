/*
 * Plays a text script of timed input into Input through the same queue calls a front end uses.
 * Parse reads one event per line, sorts the events by frame and gives each gesture its finger ids.
 * QueueTouches, called frame by frame, then spreads each gesture over its down, moves and up,
 * while EventsAt hands out the events that start on a frame, among them those without fingers,
 * such as keys and pauses. Sorting, finger choice and lookup all rely on the frame order. A bad
 * script throws a runtime_error that names the file and line.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

// The last frame a gesture holds its fingers: the frame of the up.
long LastFrame(const InputEvent& ev) {
    // A tap at frame 10 is down on 10 and up on 11. A drag of 5 frames from 10 moves on 11 to 15
    // and is up on 16, so its end point is held for a frame before the release.
    return ev.kind == InputEvent::Kind::Tap ? ev.frame + 1 : ev.frame + ev.frames + 1;
}

// Gives each gesture the lowest finger ids that are free for its whole length, so overlapping
// gestures never share a finger. Events must already be sorted by frame. Example: a tap at 10
// holds finger 0 through 11, so a tap at 11 gets finger 1, and one at 12 gets finger 0 again.
void AssignFingers(std::vector<InputEvent>& events) {
    std::vector<long> busyUntil;  // by finger id
    for (auto& ev : events) {
        // Events that want no finger keep an empty list, which is how QueueTouches tells them from
        // gestures.
        const std::size_t wanted = ev.kind == InputEvent::Kind::Pinch ? 2 : ev.kind == InputEvent::Kind::Tap || ev.kind == InputEvent::Kind::Drag ? 1 : 0;
        for (std::size_t id = 0; ev.fingers.size() < wanted; ++id) {
            // A new finger starts as busy until 0; frames start at 1, so it is free at once and
            // the loop ends.
            if (id == busyUntil.size()) busyUntil.push_back(0);
            // Strictly less: the frame of the up still belongs to the old gesture.
            if (busyUntil[id] < ev.frame) {
                busyUntil[id] = LastFrame(ev);
                ev.fingers.push_back(static_cast<int>(id));
            }
        }
    }
}

// Compares an event with a bare frame number in both directions, as equal_range needs.
struct ByFrame {
    bool operator()(const InputEvent& a, long frame) const { return a.frame < frame; }
    bool operator()(long frame, const InputEvent& a) const { return frame < a.frame; }
};

// A finger put down outside the screen would touch nothing a player could: the script is wrong.
void CheckOnScreen(const InputEvent& ev, const Input& input, const std::string& fileName) {
    const auto w = static_cast<float>(input.ScreenWidth()), h = static_cast<float>(input.ScreenHeight());
    // Points exactly on an edge count as on the screen.
    auto off = [&](glm::vec2 p) { return p.x < 0.f || p.y < 0.f || p.x > w || p.y > h; };
    std::vector<glm::vec2> points;
    // A tap on a path has no point of its own yet; it is placed when it is played.
    if (ev.kind == InputEvent::Kind::Tap && ev.path.empty()) points = {ev.from};
    // The screen is a rectangle, so if both ends are on it, the whole straight drag is.
    if (ev.kind == InputEvent::Kind::Drag) points = {ev.from, ev.to};
    // Only the centre is checked, not the two fingers around it.
    if (ev.kind == InputEvent::Kind::Pinch) points = {ev.from};
    for (glm::vec2 p : points) {
        if (!off(p)) continue;
        char at[64];
        std::snprintf(at, sizeof at, "%g %g", p.x, p.y);
        throw std::runtime_error(fileName + ", line " + std::to_string(ev.line) + ": the point " + at +
                                 " is off the screen of " + std::to_string(input.ScreenWidth()) + " x " +
                                 std::to_string(input.ScreenHeight()) + " pixels");
    }
}

std::vector<std::string> Words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

} // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view fileName) {
    InputScript script;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const auto nl = text.find('\n');
        // On a last line without a newline nl is npos, and substr then takes all that is left.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // A comment may start anywhere in a line, so an object path cannot contain '#'.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;

        auto fail = [&](const std::string& what) {
            throw std::runtime_error(std::string(fileName) + ", line " + std::to_string(lineNo) + ": " + what);
        };
        auto number = [&](const std::string& w) {
            float v = 0.f;
            auto [e, err] = std::from_chars(w.data(), w.data() + w.size(), v);
            // The whole word must be used up, so "12px" fails. from_chars accepts "inf" and "nan",
            // hence the isfinite test.
            if (err != std::errc{} || e != w.data() + w.size() || !std::isfinite(v)) fail("expected a number, got \"" + w + "\"");
            return v;
        };
        auto count = [&](const std::string& w) {
            long v = 0;
            auto [e, err] = std::from_chars(w.data(), w.data() + w.size(), v);
            // At least 1, because QueueTouches divides by the frame count.
            if (err != std::errc{} || e != w.data() + w.size() || v < 1) fail("expected a frame count (1 or more), got \"" + w + "\"");
            if (v > kLastFrame) fail("a gesture of " + w + " frames is longer than any run");
            return v;
        };
        InputEvent ev;
        const std::string& f = words[0];
        auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), ev.frame);
        if (ec != std::errc{} || end != f.data() + f.size() || ev.frame < 1) fail("expected a frame number (1 or more), got \"" + f + "\"");
        if (ev.frame > kLastFrame) fail("frame " + f + " is past what any run reaches");
        if (words.size() < 2) fail("expected an event after the frame number");
        const std::string& kind = words[1];
        if (kind == "key") {
            if (words.size() != 3) fail("expected \"FRAME key K\"");
            auto key = KeyFromName(words[2]);
            if (!key) fail("unknown key \"" + words[2] + "\"");
            ev.kind = InputEvent::Kind::Key;
            ev.key = *key;
        } else if (kind == "pause" || kind == "resume" || kind == "quit" || kind == "offline" || kind == "online") {
            if (words.size() != 2) fail("\"" + kind + "\" takes no arguments");
            ev.kind = kind == "pause"     ? InputEvent::Kind::Pause
                      : kind == "resume"  ? InputEvent::Kind::Resume
                      : kind == "offline" ? InputEvent::Kind::Offline
                      : kind == "online"  ? InputEvent::Kind::Online
                                          : InputEvent::Kind::Quit;
        } else if (kind == "tap") {
            ev.kind = InputEvent::Kind::Tap;
            // Words are split at blanks and never empty, so [0] is valid; a path with a space in
            // it does not fit this form.
            if (words.size() == 3 && words[2][0] == '@') {
                ev.path = words[2].substr(1);
                if (ev.path.empty()) fail("expected \"FRAME tap @Path/To/Object\", got an empty path");
            } else if (words.size() == 4) {
                ev.from = {number(words[2]), number(words[3])};
            } else {
                fail("expected \"FRAME tap X Y\" or \"FRAME tap @Path/To/Object\"");
            }
        } else if (kind == "drag") {
            if (words.size() != 7) fail("expected \"FRAME drag X1 Y1 X2 Y2 FRAMES\"");
            ev.kind = InputEvent::Kind::Drag;
            ev.from = {number(words[2]), number(words[3])};
            ev.to = {number(words[4]), number(words[5])};
            ev.frames = count(words[6]);
        } else if (kind == "pinch") {
            if (words.size() != 7) fail("expected \"FRAME pinch CX CY D1 D2 FRAMES\"");
            ev.kind = InputEvent::Kind::Pinch;
            ev.from = {number(words[2]), number(words[3])};
            ev.distanceFrom = number(words[4]);
            ev.distanceTo = number(words[5]);
            if (ev.distanceFrom < 0.f || ev.distanceTo < 0.f) fail("pinch distances cannot be negative");
            ev.frames = count(words[6]);
        } else {
            fail("unknown event \"" + kind + "\"");
        }
        // Kept with the event, as sorting loses the file order and errors during play still name
        // the line.
        ev.line = lineNo;
        script.events.push_back(ev);
    }
    // Stable, so events of the same frame stay in file order.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    AssignFingers(script.events);
    script.fileName = std::string(fileName);
    return script;
}

// Gives copies of the events that start on this frame, in file order; a gesture is listed on its
// first frame only.
std::vector<InputEvent> InputScript::EventsAt(long frame) const {
    auto [first, last] = std::equal_range(events.begin(), events.end(), frame, ByFrame{});
    return {first, last};
}

} // namespace engine

namespace engine {

// Call once for each frame in turn, before the input step that should show the events: a down or
// an up is queued only on its exact frame. The nextGesture_ cursor moves over the sorted events,
// and holding_ keeps the indices of gestures still under way, so a frame need not search the whole
// script.
void InputScript::QueueTouches(long frame, Input& input, const ScreenPointResolver& resolve) {
    // An earlier frame than last time means a new run: start over from the first event.
    if (frame < lastTouchFrame_) {
        nextGesture_ = 0;
        holding_.clear();
    }
    lastTouchFrame_ = frame;
    for (; nextGesture_ < events.size() && events[nextGesture_].frame <= frame; ++nextGesture_)
        if (!events[nextGesture_].fingers.empty()) holding_.push_back(nextGesture_);
    // Kept through the frame of the up, which is still to be queued, and dropped on the one after.
    std::erase_if(holding_, [&](std::size_t i) { return LastFrame(events[i]) < frame; });
    for (std::size_t index : holding_) {
        const InputEvent& ev = events[index];
        if (frame < ev.frame) continue;
        const long step = frame - ev.frame;
        // Checked at the start of the gesture, against the screen size of that moment, and before
        // its finger is queued.
        if (step == 0) CheckOnScreen(ev, input, fileName);
        const bool last = frame == LastFrame(ev);
        switch (ev.kind) {
        case InputEvent::Kind::Tap: {
            if (last) {
                input.QueueFingerUp(ev.fingers[0]);
                break;
            }
            glm::vec2 at = ev.from;
            if (!ev.path.empty()) {
                std::string why;
                // Resolved on the frame of the tap, so an object that has moved is tapped where it
                // is now. With no resolver set, a path tap fails.
                auto placed = resolve ? resolve(ev.path, why) : std::nullopt;
                if (!placed) {
                    if (why.empty()) why = "it cannot be placed on screen";
                    throw std::runtime_error(fileName + ", line " + std::to_string(ev.line) + ": cannot tap @" + ev.path + ": " + why);
                }
                at = *placed;
            }
            input.QueueFingerDown(ev.fingers[0], at);
            break;
        }
        case InputEvent::Kind::Drag: {
            // From x 100 to 300 in 4 frames: down at 100, moves to 150, 200, 250 and 300 on steps
            // 1 to 4, up on step 5. The min holds the share at 1 on that last step.
            const float t = static_cast<float>(std::min(step, ev.frames)) / static_cast<float>(ev.frames);
            const glm::vec2 at = ev.from + (ev.to - ev.from) * t;
            if (step == 0) input.QueueFingerDown(ev.fingers[0], at);
            else if (last) input.QueueFingerUp(ev.fingers[0]);
            else input.QueueFingerMove(ev.fingers[0], at);
            break;
        }
        case InputEvent::Kind::Pinch: {
            const float t = static_cast<float>(std::min(step, ev.frames)) / static_cast<float>(ev.frames);
            // Half the distance, as each finger sits that far from the centre on a level line.
            // From 200 to 100 in 2 frames around x 500, the fingers are at 400 and 600, then 425
            // and 575, then 450 and 550.
            const float half = 0.5f * (ev.distanceFrom + (ev.distanceTo - ev.distanceFrom) * t);
            const glm::vec2 at[2] = {ev.from - glm::vec2(half, 0.f), ev.from + glm::vec2(half, 0.f)};
            for (int i = 0; i < 2; ++i) {
                const int id = ev.fingers[static_cast<std::size_t>(i)];
                if (step == 0) input.QueueFingerDown(id, at[i]);
                else if (last) input.QueueFingerUp(id);
                else input.QueueFingerMove(id, at[i]);
            }
            break;
        }
        default: break;
        }
    }
}

} // namespace engine

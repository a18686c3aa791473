/*
 * Turns queued key, wheel and finger events into the state the game reads for one frame. The Queue
 * functions only store; BeginFrame swaps the stores in, so nothing queued during a frame shows
 * before the next one. Fingers take more work, as several events of one finger may arrive together
 * and have to be spread over frames without changing their order.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>

namespace engine {

// Names must match exactly, lower case included; anything else gives nullopt.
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

void Input::QueueFingerDown(int fingerId, glm::vec2 position) {
    queuedFingers_.push_back({FingerEvent::Kind::Down, fingerId, position});
}
void Input::QueueFingerMove(int fingerId, glm::vec2 position) {
    queuedFingers_.push_back({FingerEvent::Kind::Move, fingerId, position});
}
// Without a position, the touch ends where it last was.
void Input::QueueFingerUp(int fingerId) { queuedFingers_.push_back({FingerEvent::Kind::Up, fingerId, std::nullopt}); }
void Input::QueueFingerUp(int fingerId, glm::vec2 position) {
    queuedFingers_.push_back({FingerEvent::Kind::Up, fingerId, position});
}
void Input::QueueFingerCancel(int fingerId) {
    queuedFingers_.push_back({FingerEvent::Kind::Cancel, fingerId, std::nullopt});
}

void Input::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;  // a minimised window keeps the last real size
    screenWidth_ = width;
    screenHeight_ = height;
}

const Touch& Input::GetTouch(int index) const {
    static const Touch kNone{};
    return index >= 0 && index < TouchCount() ? touches_[static_cast<std::size_t>(index)] : kNone;
}

// Also finds a touch in its Ended or Canceled frame. The pointer holds only until the next
// BeginFrame, which may erase or move touches.
const Touch* Input::FindTouch(int fingerId) const {
    for (const auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    keysDown_.clear();
    // A set, so a key queued twice in one frame counts once.
    keysDown_.insert(queuedKeys_.begin(), queuedKeys_.end());
    queuedKeys_.clear();
    scroll_ = queuedScroll_;
    queuedScroll_ = 0.f;
    BeginTouches();
}

// Each finger changes phase at most once a frame (Began or Ended): whatever comes after such a change
// waits for the next frame, in order.
void Input::BeginTouches() {
    // Most frames have no finger at all.
    if (touches_.empty() && queuedFingers_.empty()) return;
    // These had their one frame. They go before the events are read, so the same finger id can
    // begin again now.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Positions at the end of the last frame. A finger missing here but present in touches_ began
    // in this call.
    std::map<int, glm::vec2> before;
    for (auto& t : touches_) before[t.fingerId] = t.position;

    auto find = [this](int id) -> Touch* {
        for (auto& t : touches_)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    auto ended = [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; };

    std::vector<FingerEvent> later;
    std::set<int> waiting;
    // Down, up, down of one finger queued together take three frames: Began, then Ended, then
    // Began again.
    for (const auto& ev : queuedFingers_) {
        // Once one event of a finger waits, its later ones wait too, or they would overtake it.
        if (waiting.count(ev.fingerId)) {
            later.push_back(ev);
            continue;
        }
        // Looked up afresh for each event, since push_back may move the touches.
        Touch* t = find(ev.fingerId);
        const bool begunNow = t && !before.count(ev.fingerId);
        switch (ev.kind) {
        case FingerEvent::Kind::Down:
            if (!t) {
                touches_.push_back({ev.fingerId, TouchPhase::Began, *ev.position, glm::vec2(0.f)});
            } else if (ended(*t)) {
                waiting.insert(ev.fingerId);
                later.push_back(ev);
            } else {
                t->position = *ev.position;  // a repeated down is only a move
            }
            break;
        case FingerEvent::Kind::Move:
            if (!t) break;  // no finger down: noise
            if (ended(*t)) {
                waiting.insert(ev.fingerId);
                later.push_back(ev);
            } else {
                t->position = *ev.position;
            }
            break;
        case FingerEvent::Kind::Up:
        case FingerEvent::Kind::Cancel:
            // An up or cancel with no live touch is dropped, not kept for later.
            if (!t || ended(*t)) break;
            // Ending it now would overwrite Began before the game saw it.
            if (begunNow) {
                waiting.insert(ev.fingerId);
                later.push_back(ev);
                break;
            }
            t->phase = ev.kind == FingerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            if (ev.position) t->position = *ev.position;
            break;
        }
    }
    queuedFingers_ = std::move(later);

    for (auto& t : touches_) {
        auto it = before.find(t.fingerId);
        if (it == before.end()) continue;  // Began: no movement yet
        // Measured against the last frame, so several moves in one frame add up. An ended touch
        // gets its final movement too.
        t.deltaPosition = t.position - it->second;
        if (!ended(t)) t.phase = t.deltaPosition != glm::vec2(0.f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
}

} // namespace engine

#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->handle = routine.Release();
    if (!entry->handle) return 0;
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    // entries_ may grow while the routine runs; keep a pointer to the entry, not a reference into the vector.
    if (!Resume(e)) {
        Cancel(e);
        Sweep();
        return 0;
    }
    return e.id;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && !e->cancelled; });
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id) Cancel(*e);
    Sweep();
}

void RoutineScheduler::StopAll(const Component* owner, bool everything) {
    for (auto& e : entries_)
        if (everything || e->owner == owner) Cancel(*e);
    Sweep();
}

void RoutineScheduler::StopInactiveOwners() {
    for (auto& e : entries_)
        if (!OwnerActive(*e)) Cancel(*e);
    Sweep();
}

bool RoutineScheduler::OwnerActive(const Entry& e) const {
    return e.owner == nullptr || e.owner->gameObject()->ActiveInHierarchy();
}

bool RoutineScheduler::Ready(const Entry& e, bool endOfFrame) const {
    if (endOfFrame) return e.kind == WaitKind::EndOfFrame;
    // Every other wait lasts at least until the next frame.
    if (e.kind == WaitKind::EndOfFrame || time_.frameCount <= e.sinceFrame) return false;
    switch (e.kind) {
    case WaitKind::ScaledSeconds: return time_.time >= e.until;
    case WaitKind::RealSeconds: return time_.unscaledTime >= e.until;
    case WaitKind::NextFrame: return true;
    case WaitKind::Until: return !e.predicate || e.predicate();
    default: return true;
    }
}

bool RoutineScheduler::Resume(Entry& e) {
    e.running = true;
    ++depth_;
    e.handle.resume();
    --depth_;
    e.running = false;
    auto& promise = e.handle.promise();
    if (promise.error) {
        // A broken routine must not take the game down with it.
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            if (log_) log_->Write(std::string("Routine stopped by an error: ") + ex.what());
        } catch (...) {
            if (log_) log_->Write("Routine stopped by an unknown error");
        }
        return false;
    }
    if (e.handle.done()) return false;
    RecordWait(e);
    return true;
}

void RoutineScheduler::RecordWait(Entry& e) {
    WaitRequest& w = e.handle.promise().wait;
    e.kind = w.kind;
    e.sinceFrame = time_.frameCount;
    e.predicate = std::move(w.predicate);
    if (w.kind == WaitKind::ScaledSeconds) e.until = time_.time + w.seconds;
    if (w.kind == WaitKind::RealSeconds) e.until = time_.unscaledTime + w.seconds;
    w = {};
}

void RoutineScheduler::Step() {
    // Owners switched off since the last step are found by the loop's own look.
    const std::size_t count = entries_.size();  // routines started during this step wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.cancelled || e.running) continue;
        if (!OwnerActive(e)) {
            Cancel(e);
            continue;
        }
        if (!Ready(e, false)) continue;
        if (!Resume(e) || !OwnerActive(e)) Cancel(e);
    }
    Sweep();
}

void RoutineScheduler::StepEndOfFrame() {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.cancelled || e.running || !Ready(e, true)) continue;
        if (!OwnerActive(e)) {
            Cancel(e);
            continue;
        }
        if (!Resume(e) || !OwnerActive(e)) Cancel(e);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (depth_ > 0 || !sweepDue_) return;  // a routine on the stack: compact after it suspends
    sweepDue_ = false;
    auto dead = [](const std::unique_ptr<Entry>& e) { return e->cancelled && !e->running; };
    for (auto& e : entries_)
        if (dead(e) && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return !e->cancelled; }));
}

} // namespace engine

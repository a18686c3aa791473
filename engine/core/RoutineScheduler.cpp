#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Below this many taken listings at the front, a run is not moved down.
constexpr std::size_t kCompactAfter = 64;
// Runs of timed waits looked through for one to add to; the game's few lengths of wait need a handful.
constexpr std::size_t kMostRuns = 16;

bool Timed(WaitKind kind) { return kind == WaitKind::ScaledSeconds || kind == WaitKind::RealSeconds; }

} // namespace

void RoutineScheduler::DueList::Add(const Listed& l) {
    // A wait of no number of seconds is never over: it is never due, and would break the order.
    if (std::isnan(l.until)) return;
    // At the end of the run whose last wait is due latest but not after this one; else an empty run, else
    // a new one; past as many runs as are worth looking through, into the first at its place.
    Run* best = nullptr;
    Run* empty = nullptr;
    for (Run& r : runs) {
        if (r.Empty()) {
            if (!empty) empty = &r;
            continue;
        }
        const double last = r.items.back().until;
        if (last <= l.until && (!best || last > best->items.back().until)) best = &r;
    }
    if (!best && empty) {
        empty->items.clear();
        empty->head = 0;
        best = empty;
    }
    if (!best && runs.size() < kMostRuns) best = &runs.emplace_back();
    if (best) {
        best->items.push_back(l);
        return;
    }
    Run& r = runs.front();
    const auto at = std::upper_bound(r.items.begin() + static_cast<std::ptrdiff_t>(r.head), r.items.end(), l.until,
                                     [](double until, const Listed& x) { return until < x.until; });
    r.items.insert(at, l);
}

template <class F>
void RoutineScheduler::DueList::TakeDue(double now, F&& take) {
    for (Run& r : runs) {
        while (r.head < r.items.size() && r.items[r.head].until <= now) take(r.items[r.head++]);
        if (r.Empty()) {
            r.items.clear();
            r.head = 0;
        } else if (r.head >= kCompactAfter && r.head * 2 >= r.items.size()) {
            r.items.erase(r.items.begin(), r.items.begin() + static_cast<std::ptrdiff_t>(r.head));
            r.head = 0;
        }
    }
}

template <class F>
void RoutineScheduler::DueList::EraseIf(F&& dead) {
    for (Run& r : runs) {
        r.items.erase(r.items.begin(), r.items.begin() + static_cast<std::ptrdiff_t>(r.head));
        r.head = 0;
        std::erase_if(r.items, dead);  // keeps the order
    }
}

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
    ++e.wait;
    List(e);
}

void RoutineScheduler::List(Entry& e) {
    const Listed l{&e, e.wait, e.until};
    switch (e.kind) {
    case WaitKind::ScaledSeconds: scaledDue_.Add(l); break;
    case WaitKind::RealSeconds: realDue_.Add(l); break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(l); break;
    default: everyFrame_.push_back(l); break;
    }
}

void RoutineScheduler::TakeCandidates(std::vector<Entry*>& out) {
    out.clear();
    // Waits tested every frame stay listed until they are over; stale listings go.
    std::erase_if(everyFrame_, [&out](const Listed& l) {
        if (!l.Live()) return true;
        out.push_back(l.entry);
        return false;
    });
    // Timed waits come off their list once due; one that must still wait a frame is listed again.
    auto take = [&out](const Listed& l) {
        if (l.Live()) out.push_back(l.entry);
    };
    scaledDue_.TakeDue(time_.time, take);
    realDue_.TakeDue(time_.unscaledTime, take);
    // Resumed in start order, as if every entry were looked at in turn.
    std::sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });
}

void RoutineScheduler::StepOne(Entry& e) {
    if (e.cancelled || e.running) return;
    if (!OwnerActive(e)) {
        Cancel(e);
        return;
    }
    if (!Ready(e, false)) {
        if (Timed(e.kind)) List(e);
        return;
    }
    if (!Resume(e) || !OwnerActive(e)) Cancel(e);
}

void RoutineScheduler::StepAll(std::size_t count) {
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
}

void RoutineScheduler::Step() {
    const std::size_t count = entries_.size();  // routines started during this step wait for the next frame
    const std::uint64_t deactivations = quietDeactivations_ ? *quietDeactivations_ : 0;
    if (!quietDeactivations_ || deactivations != seenDeactivations_) {
        // An owner may have gone inactive unnoticed: look at every entry in turn. Their listings stay
        // right: a resumed entry is listed anew, the others keep theirs.
        seenDeactivations_ = deactivations;
        StepAll(count);
        Sweep();
        return;
    }
    // Otherwise an inactive owner was seen to already (StopInactiveOwners), and only entries whose wait
    // may be over need looking at: those tested every frame and the timed waits now due.
    TakeCandidates(candidates_);
    RoutineId quietAt = 0;  // the entry whose resume moved an object under an inactive parent
    for (Entry* e : candidates_) {
        StepOne(*e);
        if (!quietAt && *quietDeactivations_ != deactivations) quietAt = e->id;
    }
    if (quietAt) {
        // Those after it would have been looked at in turn: end the ones whose owner went; the next step
        // looks at everyone.
        for (std::size_t i = 0; i < count; ++i)
            if (entries_[i]->id > quietAt && !entries_[i]->running && !OwnerActive(*entries_[i])) Cancel(*entries_[i]);
    }
    Sweep();
}

void RoutineScheduler::StepEndOfFrame() {
    scratch_.clear();
    scratch_.swap(endOfFrame_);  // waits begun during this pass are for the next frame's end
    candidates_.clear();
    for (const Listed& l : scratch_)
        if (l.Live()) candidates_.push_back(l.entry);
    std::sort(candidates_.begin(), candidates_.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });
    for (Entry* e : candidates_) {
        if (e->cancelled) continue;
        if (e->running || !Ready(*e, true)) {
            if (e->kind == WaitKind::EndOfFrame) List(*e);
            continue;
        }
        if (!OwnerActive(*e)) {
            Cancel(*e);
            continue;
        }
        if (!Resume(*e) || !OwnerActive(*e)) Cancel(*e);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (depth_ > 0 || !sweepDue_) return;  // a routine on the stack: compact after it suspends
    sweepDue_ = false;
    auto dead = [](const Entry& e) { return e.cancelled && !e.running; };
    // No listing may outlive its entry.
    auto gone = [&dead](const Listed& l) { return dead(*l.entry); };
    scaledDue_.EraseIf(gone);
    realDue_.EraseIf(gone);
    std::erase_if(everyFrame_, gone);
    std::erase_if(endOfFrame_, gone);
    for (auto& e : entries_)
        if (dead(*e) && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&dead](const auto& e) { return dead(*e); }),
                   entries_.end());
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return !e->cancelled; }));
}

} // namespace engine

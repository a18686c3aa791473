#pragma once
// Keeps the running routines and resumes them at the right step of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class Log;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time, const Log* log = nullptr) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Gives 0 when it finished without waiting.
    RoutineId Start(Component* owner, Routine routine);
    bool IsRunning(RoutineId id) const;
    void Stop(RoutineId id);
    // `everything` ends the routines of every owner.
    void StopAll(const Component* owner, bool everything = false);
    // Ends every routine whose owner's object is no longer active in the hierarchy.
    void StopInactiveOwners();
    // A count that grows whenever an object may have gone inactive without StopInactiveOwners being
    // called (moved under an inactive parent). Without one, every step looks at every owner.
    void FollowQuietDeactivations(const std::uint64_t* count) { quietDeactivations_ = count; }

    // The routine step: resumes routines whose scaled, real, next-frame or predicate wait is over.
    void Step();
    // After drawing: resumes routines waiting for the end of the frame.
    void StepEndOfFrame();

    std::size_t Count() const;

private:
    struct Entry {
        RoutineId id = 0;
        Component* owner = nullptr;
        Routine::Handle handle;
        WaitKind kind = WaitKind::None;
        double until = 0.0;      // scaled or real time at which a seconds wait is over
        long sinceFrame = 0;     // frame in which the wait began
        std::function<bool()> predicate;
        std::uint64_t wait = 0;  // which of its waits this is; a listing of an older one is stale
        bool running = false;
        bool cancelled = false;
    };
    // An entry listed for the wait it had when listed.
    struct Listed {
        Entry* entry;
        std::uint64_t wait;
        double until;  // for the timed lists
        bool Live() const { return !entry->cancelled && entry->wait == wait; }
    };

    bool Ready(const Entry& e, bool endOfFrame) const;
    // Resumes one entry and records its next wait; returns false when the routine is over.
    bool Resume(Entry& e);
    void RecordWait(Entry& e);
    void List(Entry& e);
    // The first `count` entries in turn, every owner and wait looked at.
    void StepAll(std::size_t count);
    // Resumes `e` when its owner is active and its wait is over; a timed wait not over is listed again.
    void StepOne(Entry& e);
    // The listed entries whose wait may be over, in start order; due timed waits are taken off their heaps.
    void TakeCandidates(std::vector<Entry*>& out);
    void Sweep();
    void Cancel(Entry& e) {
        e.cancelled = true;
        sweepDue_ = true;
    }
    bool OwnerActive(const Entry& e) const;

    const Time& time_;
    const Log* log_;
    std::vector<std::unique_ptr<Entry>> entries_;  // in start order
    // Timed waits in runs, each in due order from its head: waits of the same length begun one after the
    // other fall due in the same order, so a new wait nearly always goes at the end of a run, and those now
    // due come off the fronts. Which run a wait is in does not matter: the due ones are resumed in start order.
    struct DueList {
        struct Run {
            std::vector<Listed> items;
            std::size_t head = 0;
            bool Empty() const { return head == items.size(); }
        };
        std::vector<Run> runs;
        void Add(const Listed& l);
        // Hands each listing due by `now` to `take` and drops it.
        template <class F>
        void TakeDue(double now, F&& take);
        template <class F>
        void EraseIf(F&& dead);
    };
    // Where each waiting entry is found: timed waits by due time, the rest each frame.
    DueList scaledDue_, realDue_;
    std::vector<Listed> everyFrame_, endOfFrame_;
    std::vector<Entry*> candidates_;  // scratch of one step
    std::vector<Listed> scratch_;
    const std::uint64_t* quietDeactivations_ = nullptr;
    std::uint64_t seenDeactivations_ = 0;
    RoutineId nextId_ = 1;
    bool sweepDue_ = false;  // something was cancelled since the last compaction
    int depth_ = 0;  // >0 while resuming, so that nested starts don't compact the list under us
};

} // namespace engine

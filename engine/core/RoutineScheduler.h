#pragma once
// Keeps the running routines and resumes them at the right step of the frame.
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
        bool running = false;
        bool cancelled = false;
    };

    bool Ready(const Entry& e, bool endOfFrame) const;
    // Resumes one entry and records its next wait; returns false when the routine is over.
    bool Resume(Entry& e);
    void RecordWait(Entry& e);
    void Sweep();
    void Cancel(Entry& e) {
        e.cancelled = true;
        sweepDue_ = true;
    }
    bool OwnerActive(const Entry& e) const;

    const Time& time_;
    const Log* log_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    bool sweepDue_ = false;  // something was cancelled since the last compaction
    int depth_ = 0;  // >0 while resuming, so that nested starts don't compact the list under us
};

} // namespace engine

/*
 * Runs delayed continuations one at a time on a worker thread, against a clock that moves only in
 * Advance. Delay files a task under its due time and wakes the worker; Advance moves the clock,
 * then blocks until nothing is due or running. One mutex guards the queue, clock and flags they
 * share.
 */
#include "engine/services/TaskFacility.h"

#include <cmath>

namespace engine {

TaskFacility::TaskFacility() : worker_([this] { Work(); }) {}

TaskFacility::~TaskFacility() {
    {
        std::lock_guard lock(mu_);
        // Tasks still queued are dropped; one already running finishes before the join returns.
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void TaskFacility::Delay(std::int64_t milliseconds, std::function<void()> continuation) {
    if (!continuation) return;
    if (milliseconds < 0) milliseconds = 0;
    {
        std::lock_guard lock(mu_);
        // A delay of 0 is due at once, so the worker may run it before the next Advance.
        tasks_.emplace(nowMicros_ + milliseconds * 1000, std::move(continuation));
    }
    wake_.notify_all();
}

void TaskFacility::Advance(double realSeconds) {
    std::unique_lock lock(mu_);
    // Rounded to whole microseconds: 1/60 s adds 16667.
    if (realSeconds > 0) nowMicros_ += static_cast<std::int64_t>(std::llround(realSeconds * 1e6));
    if (!HasDue() && !running_) return;
    wake_.notify_all();
    // A continuation that asks for no delay runs in the same wait, as it would before the next frame.
    idle_.wait(lock, [this] { return stop_ || (!HasDue() && !running_); });
}

std::size_t TaskFacility::Pending() const {
    std::lock_guard lock(mu_);
    return tasks_.size();
}

std::int64_t TaskFacility::NowMilliseconds() const {
    std::lock_guard lock(mu_);
    return nowMicros_ / 1000;
}

int TaskFacility::Failures() const {
    std::lock_guard lock(mu_);
    return failures_;
}

bool TaskFacility::HasDue() const { return !tasks_.empty() && tasks_.begin()->first <= nowMicros_; }

void TaskFacility::Work() {
    std::unique_lock lock(mu_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || HasDue(); });
        if (stop_) break;
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        running_ = true;
        // Unlocked so the continuation can call Delay, which takes the same mutex.
        lock.unlock();
        bool failed = false;
        // NOTE: nobody on this thread can be told; the count is all that is kept.
        try {
            task();
        } catch (...) {
            failed = true;
        }
        lock.lock();
        running_ = false;
        if (failed) ++failures_;
        if (!HasDue()) idle_.notify_all();
    }
    running_ = false;
    idle_.notify_all();
}

} // namespace engine

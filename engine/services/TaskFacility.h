#pragma once
// The platform's task facility: a delay in milliseconds whose continuation runs on a worker thread.
//
// The delay is measured on the host's real clock, which the frame loop moves forward (Advance). Once the
// clock passes a task's due time, the worker runs it and Advance returns only after it has run, so a
// headless run at a fixed step replays the same, while the continuation still runs off the main thread.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

class TaskFacility {
public:
    TaskFacility();
    ~TaskFacility();
    TaskFacility(const TaskFacility&) = delete;
    TaskFacility& operator=(const TaskFacility&) = delete;

    // From any thread, the worker's own included.
    void Delay(std::int64_t milliseconds, std::function<void()> continuation);
    // Main thread: moves the clock on and waits for the continuations that fell due.
    void Advance(double realSeconds);

    std::size_t Pending() const;
    std::int64_t NowMilliseconds() const;
    std::thread::id WorkerId() const { return worker_.get_id(); }
    // Continuations that threw; the worker keeps going.
    int Failures() const;

private:
    void Work();
    bool HasDue() const;  // with mu_ held

    mutable std::mutex mu_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // Due time in microseconds of the host clock, then order of request.
    std::multimap<std::int64_t, std::function<void()>> tasks_;
    std::int64_t nowMicros_ = 0;
    bool running_ = false;  // the worker is inside a continuation
    bool stop_ = false;
    int failures_ = 0;
    std::thread worker_;
};

} // namespace engine

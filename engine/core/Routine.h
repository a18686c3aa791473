#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the frame loop when their wait is over.
//
//   engine::Routine Blink() {
//       for (;;) { co_await engine::WaitForSeconds(1.f); Toggle(); }
//   }
//   StartRoutine(Blink());   // runs at once up to the first wait
//
// A routine ends when its owner's object becomes inactive or is destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

// What a suspended routine waits for, as asked by the awaitable.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // The scheduler takes the coroutine over; this object is then empty.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaitable {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Seconds of scaled game time.
inline detail::WaitAwaitable WaitForSeconds(double seconds) {
    return {{WaitKind::ScaledSeconds, seconds, {}}};
}
// Seconds of real time, unaffected by the time scale.
inline detail::WaitAwaitable WaitForSecondsRealtime(double seconds) {
    return {{WaitKind::RealSeconds, seconds, {}}};
}
// Resume in the routine step of the next frame.
inline detail::WaitAwaitable NextFrame() { return {{WaitKind::NextFrame, 0.0, {}}}; }
// Resume after this frame has been drawn.
inline detail::WaitAwaitable WaitForEndOfFrame() { return {{WaitKind::EndOfFrame, 0.0, {}}}; }
// Resume once the predicate holds; it is tested once per frame, from the next frame on.
inline detail::WaitAwaitable WaitUntil(std::function<bool()> predicate) {
    return {{WaitKind::Until, 0.0, std::move(predicate)}};
}

using RoutineId = std::uint64_t;

} // namespace engine

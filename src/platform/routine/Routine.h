#pragma once

#include <exception>
#include <utility>

#include "platform/core/Time.h"
#include "platform/routine/Coroutine.h"

namespace octo {

class RoutineScheduler;
class SceneObject;

// The due time of a routine that waits for the next frame rather than for an amount of time.
constexpr Ticks kAtFrameStart = -1;

// The scheduler's record of one running routine and the chain of routines it is awaiting.
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    SceneObject* owner = nullptr;
    coro::coroutine_handle<> root;
    // The innermost routine of the chain: the one a wait suspended.
    coro::coroutine_handle<> leaf;
    Ticks dueTime = 0;
    std::int64_t dueFrame = 0;
    bool finished = false;
    bool stopped = false;
};

// A timed routine: a coroutine that waits with `co_await Wait{seconds}`, `co_await NextFrame{}` or by
// awaiting another Routine, which then runs as part of this one and resumes it when it ends.
// Nothing runs until the routine is started on an object or awaited.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle handle) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        coro::coroutine_handle<> continuation;
        // Set while the awaiting routine runs this one's first steps from its own await: if this one
        // ends within them, the awaiting one simply goes on instead of being resumed from inside.
        bool runningInline = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Awaiting a routine runs it at once as a nested step of the awaiting one. No await hands control
    // straight to another routine (the browser build cannot make those tail calls), so the stack
    // deepens only by the nesting of routines, never by the number of steps.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Suspends the routine for a number of seconds of game time.
struct Wait {
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace octo

#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// A timed sequence written as a C++20 coroutine and run by the World's Scheduler on the frame loop:
//   Task Fade() { co_await WaitSeconds(0.3f); ...; co_await NextFrame(); }
// The body runs at once up to its first wait, like the engines' coroutines.
// What a suspended routine waits for. The scheduler files it by this, so that a frame wakes only the routines
// whose wait is over instead of asking every one.
enum class WaitKind {
    NextFrame, // the next frame
    Condition, // the first frame on which `ready` returns true
    Time,      // the first frame on which *Clock >= Until
};

class Task {
public:
    struct promise_type {
        WaitKind Wait = WaitKind::NextFrame;
        // Tested once per frame for a Condition wait.
        std::function<bool()> ready;
        const double* Clock = nullptr;
        double Until = 0.0;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle) {
                handle.destroy();
            }
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle) {
            handle.destroy();
        }
    }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

// Suspends until a condition holds, tested once per frame, or until a clock reaches a time.
struct ConditionAwaiter {
    std::function<bool()> condition;
    WaitKind Wait = WaitKind::Condition;
    const double* Clock = nullptr;
    double Until = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) noexcept {
        auto& p = h.promise();
        p.Wait = Wait;
        if (condition) {
            p.ready = std::move(condition);
        }
        p.Clock = Clock;
        p.Until = Until;
    }
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
ConditionAwaiter NextFrame();
// Resumes on the first frame on which the scaled game time has advanced by at least the given seconds.
ConditionAwaiter WaitSeconds(float seconds);
// The same on unscaled time.
ConditionAwaiter WaitSecondsUnscaled(float seconds);
// Resumes on the first frame on which the predicate is true (tested from the next frame on).
ConditionAwaiter WaitUntil(std::function<bool()> predicate);

} // namespace engine

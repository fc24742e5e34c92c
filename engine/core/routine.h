#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// What a suspended routine waits for before it is resumed.
struct RoutineWait {
    enum class Kind : uint8_t { NextFrame, GameTime, RealTime, Predicate };
    Kind kind = Kind::NextFrame;
    int64_t until = 0;                ///< ticks of game or unscaled time (the wait, once set)
    std::function<bool()> predicate;  ///< for Kind::Predicate
    int64_t suspendedFrame = 0;       ///< a routine never resumes in the frame it suspended
};

/// A resumable sequence written as a C++20 coroutine and stepped once per frame after Update:
///
///     engine::Routine Blink(Light& l) {
///         while (true) { l.Toggle(); co_await engine::Wait(0.5); }
///     }
///     StartRoutine(Blink(light));
///
/// A routine that awaits another routine runs it at once, up to its first wait, and resumes
/// when it has finished. An exception that ends the awaited routine is thrown again in the
/// awaiting one at its co_await, so the caller can handle it or fail in turn.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;  ///< routine being awaited, if any
        std::exception_ptr error;
        std::exception_ptr childError;  ///< how the awaited routine ended, until resumed

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type() {
            if (child)
                child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine nests it.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle parent);
    void await_resume() {
        if (parent_ && parent_.promise().childError)
            error_ = std::exchange(parent_.promise().childError, nullptr);
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
    Handle parent_;             ///< the awaiting routine, once this one is nested
    std::exception_ptr error_;  ///< a nested routine that failed
};

/// Awaitable that parks the routine until its wait is satisfied.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Resume after `seconds` of game time (scaled; time scale 0 holds it).
WaitAwaiter Wait(double seconds);
/// Resume after `seconds` of unscaled time (time scale does not hold it).
WaitAwaiter WaitRealtime(double seconds);
/// Resume in the next frame.
WaitAwaiter NextFrame();
/// Resume in the first frame, from the next one on, where `predicate` returns true.
WaitAwaiter Until(std::function<bool()> predicate);

/// Identifies one started routine so it can be stopped.
using RoutineId = uint64_t;

}  // namespace engine

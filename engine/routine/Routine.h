#pragma once
#include "engine/compat/Coroutine.h"
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

// What a routine can wait for: `co_await engine::WaitSeconds{0.5f};`
struct NextFrame {};
/// Seconds of game time (stretched by the time scale; never ends while the scale is 0).
struct WaitSeconds {
    float seconds;
};
/// Seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
};
/// Checked once a frame, after Update.
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};
/// After rendering, at the end of the current frame.
struct EndOfFrame {};
/// After the next fixed step (its physics and contact callbacks included).
struct NextFixedStep {};

/// A handle to a started routine; stop it, ask whether it still runs, or co_await it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state(std::move(state)) {}
    bool IsRunning() const;
    void Stop() const;
    std::shared_ptr<RoutineState> State() const { return state.lock(); }
    bool operator==(const RoutineHandle& other) const { return State() == other.State(); }

private:
    std::weak_ptr<RoutineState> state;
};

/// A timed routine: a coroutine returning Routine, started with Component::StartRoutine. It runs at
/// once up to its first co_await; a routine awaited inside another (`co_await Child();`) runs as its
/// child and is stopped with it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }
    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() { return std::exchange(handle, {}); }

    struct Awaiter;
    struct promise_type {
        std::shared_ptr<RoutineState> state;

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept;
        void return_void() {}
        void unhandled_exception();

        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitSeconds wait);
        Awaiter await_transform(WaitRealSeconds wait);
        Awaiter await_transform(WaitUntil wait);
        Awaiter await_transform(WaitWhile wait);
        Awaiter await_transform(EndOfFrame);
        Awaiter await_transform(NextFixedStep);
        Awaiter await_transform(Routine child);
        Awaiter await_transform(RoutineHandle other);
    };

    /// Suspends unless the wait is already over (a child routine that finished at once).
    struct Awaiter {
        bool ready = false;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

private:
    Handle handle;
};

} // namespace engine

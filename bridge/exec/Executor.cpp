/*
 * Implements the timed operations as coroutines: each public method moves its callbacks into one
 * of the routines above and starts it on this component. The routines take their callbacks by
 * value, so these live in the coroutine's own frame and outlast the caller. Wait is the common
 * step that chooses between game time and real time. An empty callback is skipped, but the waiting
 * and the completion call still happen.
 */
#include "bridge/exec/Executor.h"

#include "engine/time/Time.h"

namespace {

// A routine of its own, so that the others can await either clock with one line.
engine::Routine Wait(float seconds, bool realtime)
{
    if (realtime)
        co_await engine::WaitRealSeconds{seconds};
    else
        co_await engine::WaitSeconds{seconds};
}

engine::Routine DelayRoutine(float delay, std::function<void()> callback, bool realtime)
{
    co_await Wait(delay, realtime);
    if (callback) callback();
}

engine::Routine RepeatForever(std::function<void(float)> func, float period, bool realtime)
{
    for (;;) {
        // Runs before the first wait, and receives the nominal period, not the time that really
        // passed.
        if (func) func(period);
        co_await Wait(period, realtime);
    }
}

engine::Routine RepeatFor(std::function<void()> func, float duration, float period, bool realtime,
                          std::function<void()> onComplete)
{
    // A period of 0 or less would never add up to the duration: it repeats once a frame, and the
    // frames' own time counts towards the duration instead.
    for (float elapsed = 0.0f; elapsed <= duration;) {
        // With a duration of 1 and a period of 0.5 this runs at 0, 0.5 and 1, three times in all,
        // because the limit itself is included. `onComplete` follows after one more wait, at about
        // 1.5 seconds.
        if (func) func();
        co_await Wait(period, realtime);
        // Adds the nominal period instead of measured time, so for a positive period the number of
        // runs does not depend on the frame rate.
        elapsed += period > 0.0f ? period : (realtime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime());
    }
    if (onComplete) onComplete();
}

engine::Routine UpdateLoop(std::function<void()> func, float delay)
{
    for (;;) {
        if (func) func();
        co_await Wait(delay, false);
    }
}

engine::Routine LateUpdateLoop(std::function<void()> func, float delay)
{
    for (;;) {
        // The wait comes first, so unlike UpdateLoop nothing runs at once.
        co_await Wait(delay, false);
        co_await engine::EndOfFrame{};
        if (func) func();
    }
}

engine::Routine RunFor(std::function<void(float)> func, float duration, bool realtime, std::function<void()> onComplete)
{
    // With a duration of 1 and frames of 0.4 seconds, `func` receives 0, 0.4 and 0.8, and the sum
    // of 1.2 ends the loop. A final 1 is not guaranteed, so an exact end state belongs in
    // `onComplete`. A negative duration skips `func` and goes directly to `onComplete`.
    for (float elapsed = 0.0f; elapsed <= duration;) {
        // A zero duration would divide by zero: report it as done.
        if (func) func(duration > 0.0f ? elapsed / duration : 1.0f);
        elapsed += realtime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
        co_await engine::NextFrame{};
        // A duration of zero gives exactly one run, even when the frame time is 0 and the sum
        // would never pass the limit.
        if (duration <= 0.0f) break;
    }
    if (onComplete) onComplete();
}

engine::Routine AtEndOfFrame(std::function<void()> func)
{
    co_await engine::EndOfFrame{};
    if (func) func();
}

} // namespace

Executor::Executor()
{
    // A later Executor leaves the existing one in place, so Instance does not change while the
    // first is alive.
    if (!instance) instance = this;
}

engine::RoutineHandle Executor::Delay(float delay, std::function<void()> callback, bool isRealtime)
{
    return StartRoutine(DelayRoutine(delay, std::move(callback), isRealtime));
}

engine::RoutineHandle Executor::ScheduleRepeat(std::function<void(float)> func, float period, bool realtime)
{
    return StartRoutine(RepeatForever(std::move(func), period, realtime));
}

engine::RoutineHandle Executor::ScheduleRepeat(std::function<void()> func, float duration, float period, bool realtime,
                                               std::function<void()> onComplete)
{
    return StartRoutine(RepeatFor(std::move(func), duration, period, realtime, std::move(onComplete)));
}

engine::RoutineHandle Executor::RunUpdate(std::function<void()> func, float delay)
{
    return StartRoutine(UpdateLoop(std::move(func), delay));
}

engine::RoutineHandle Executor::RunLateUpdate(std::function<void()> func, float delay)
{
    // Has no real-time variant; LateUpdateLoop waits in game time, just as UpdateLoop does.
    return StartRoutine(LateUpdateLoop(std::move(func), delay));
}

engine::RoutineHandle Executor::Run(std::function<void(float)> func, float duration, bool realtime,
                                    std::function<void()> onComplete)
{
    return StartRoutine(RunFor(std::move(func), duration, realtime, std::move(onComplete)));
}

engine::RoutineHandle Executor::ExecuteOnEndFrame(std::function<void()> func)
{
    return StartRoutine(AtEndOfFrame(std::move(func)));
}

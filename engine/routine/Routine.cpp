/*
 * Turns each co_await in a routine into a record in its shared RoutineState, which the scheduler
 * later checks to decide when to resume. The await_transform overloads store what their wait needs
 * (a deadline, a predicate or an awaited routine), then Suspend stamps the kind of wait and the
 * current counters. A Routine owns its coroutine frame only until the scheduler takes it over with
 * Release.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Clock sums of 1/60 s land a hair short of round numbers; a wait of 1 s should end on frame 60.
constexpr double WaitTolerance = 1e-5;

// Notes the frame and fixed step of the suspension so that Ready can demand a later one: a
// NextFrame wait taken in frame 10 ends in frame 11 at the earliest.
Routine::Awaiter Suspend(const std::shared_ptr<RoutineState>& state, RoutineWait wait)
{
    state->wait = wait;
    state->frame = Time::FrameCount();
    state->fixedStep = Time::FixedStepCount();
    state->suspendedAtEnd = Engine::Current().Routines().InEndOfFramePass();
    return {false};
}

} // namespace

bool RoutineHandle::IsRunning() const
{
    auto s = state.lock();
    // A suspended routine still counts as running.
    return s && !s->done && !s->stopped;
}

void RoutineHandle::Stop() const
{
    if (auto s = state.lock(); s && Engine::HasCurrent()) Engine::Current().Routines().Stop(s);
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (handle) handle.destroy();
}

// The state is made before the body runs, and initial_suspend holds the body back, so Start can
// set the owner first.
Routine Routine::promise_type::get_return_object()
{
    state = std::make_shared<RoutineState>();
    return Routine(Handle::from_promise(*this));
}

// Suspending here keeps the finished frame in existence until Finish destroys it through the
// handle.
std::suspend_always Routine::promise_type::final_suspend() noexcept
{
    state->done = true;
    return {};
}

void Routine::promise_type::unhandled_exception() { Guard::Report(Guard::Describe("A routine", state->owner)); }

Routine::Awaiter Routine::promise_type::await_transform(NextFrame) { return Suspend(state, RoutineWait::NextFrame); }

Routine::Awaiter Routine::promise_type::await_transform(WaitSeconds wait)
{
    // A zero or negative wait still gives up one frame.
    if (wait.seconds <= 0.0f) return Suspend(state, RoutineWait::NextFrame);
    state->until = Time::TimeSinceStart() + wait.seconds - WaitTolerance;
    return Suspend(state, RoutineWait::Seconds);
}

Routine::Awaiter Routine::promise_type::await_transform(WaitRealSeconds wait)
{
    if (wait.seconds <= 0.0f) return Suspend(state, RoutineWait::NextFrame);
    state->until = Time::RealtimeSinceStartup() + wait.seconds - WaitTolerance;
    return Suspend(state, RoutineWait::RealSeconds);
}

Routine::Awaiter Routine::promise_type::await_transform(WaitUntil wait)
{
    state->predicate = std::move(wait.predicate);
    return Suspend(state, RoutineWait::Until);
}

Routine::Awaiter Routine::promise_type::await_transform(WaitWhile wait)
{
    state->predicate = std::move(wait.predicate);
    return Suspend(state, RoutineWait::While);
}

Routine::Awaiter Routine::promise_type::await_transform(EndOfFrame) { return Suspend(state, RoutineWait::EndOfFrame); }

Routine::Awaiter Routine::promise_type::await_transform(NextFixedStep)
{
    return Suspend(state, RoutineWait::FixedStep);
}

Routine::Awaiter Routine::promise_type::await_transform(Routine child)
{
    // The child runs to its first wait inside Start, so it may already be done; the parent then
    // goes on without suspending.
    RoutineHandle started = Engine::Current().Routines().Start(state->owner, std::move(child), state);
    auto childState = started.State();
    if (!childState || childState->done) return {true};
    state->awaited = childState;
    return Suspend(state, RoutineWait::Other);
}

Routine::Awaiter Routine::promise_type::await_transform(RoutineHandle other)
{
    auto otherState = other.State();
    if (!otherState || otherState->done || otherState->stopped) return {true};
    // No parent link is made here, so stopping this routine leaves the other one running.
    state->awaited = otherState;
    return Suspend(state, RoutineWait::Other);
}

} // namespace engine

/*
 * Owns the coroutine frames of started routines and resumes them in three passes per kind of wait:
 * fixed step, Update and end of frame. Start runs a routine to its first wait, each pass resumes
 * those that Ready accepts, and Finish frees the frame, stops the children and may wake the
 * parent. Finished entries stay in the list until Compact runs at the end of a pass, so indices
 * hold while routines run.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/time/Time.h"

namespace engine {

// Frees the remaining frames directly rather than through Finish, so no parent is resumed during
// teardown.
RoutineScheduler::~RoutineScheduler()
{
    for (auto& s : routines)
        if (s->handle) {
            s->handle.destroy();
            s->handle = nullptr;
        }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, const std::shared_ptr<RoutineState>& parent)
{
    if (!routine.Valid()) return {};
    Routine::Handle h = routine.Release();
    std::shared_ptr<RoutineState> state = h.promise().state;
    state->handle = h;
    state->owner = owner;
    // Without an owner the lifeline is null, and the next pass finishes the routine if it is still
    // waiting.
    state->ownerLife = owner ? owner->Lifeline() : nullptr;
    if (parent) {
        state->parent = parent;
        parent->children.push_back(state);
    }
    // Listed before it first runs, so that StopAll can find it even from within its own body.
    routines.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state)
{
    if (!state || state->done) return;
    state->stopped = true;
    // A routine that stops itself (by disabling its component, say) is freed once it suspends.
    if (!state->running) Finish(*state);
}

void RoutineScheduler::StopAll(const Component* owner)
{
    // Indexed, with the size read anew, because stopping a child can resume its parent, which may
    // start more routines and grow the vector.
    for (std::size_t i = 0; i < routines.size(); ++i) {
        auto s = routines[i];
        if (s->owner == owner && !s->done) Stop(s);
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state)
{
    state->running = true;
    state->wait = RoutineWait::None;
    state->handle.resume();
    state->running = false;
    if (state->done || state->stopped) Finish(*state);
}

void RoutineScheduler::Finish(RoutineState& state)
{
    if (state.handle) {
        auto h = state.handle;
        // Cleared before destroy, so that destructors in the frame that lead back here cannot
        // destroy it twice.
        state.handle = nullptr;
        h.destroy();
    }
    state.done = true;
    state.predicate = nullptr;
    state.awaited.reset();
    hasFinished = true;
    auto children = std::move(state.children);
    for (auto& weak : children)
        if (auto child = weak.lock()) Stop(child);
    // A parent waiting for this child goes on at once rather than a frame later.
    if (auto parent = state.parent.lock(); parent && !parent->done && !parent->stopped && !parent->running &&
                                           parent->wait == RoutineWait::Other && parent->awaited.get() == &state) {
        // With a dead owner the parent is left for the next pass to finish.
        if (parent->ownerLife && parent->ownerLife->alive) Resume(parent);
    }
}

bool RoutineScheduler::Ready(const RoutineState& s, Phase at) const
{
    switch (s.wait) {
    case RoutineWait::NextFrame: return at == Phase::Update && Time::FrameCount() > s.frame;
    case RoutineWait::Seconds: return at == Phase::Update && Time::TimeSinceStart() >= s.until;
    case RoutineWait::RealSeconds: return at == Phase::Update && Time::RealtimeSinceStartup() >= s.until;
    // An empty predicate never ends an Until wait, but ends a While wait at the next Update.
    case RoutineWait::Until: return at == Phase::Update && s.predicate && s.predicate();
    case RoutineWait::While: return at == Phase::Update && !(s.predicate && s.predicate());
    // A wait begun during the end-of-frame pass must see a later frame; one begun earlier ends in
    // the same frame.
    case RoutineWait::EndOfFrame: return at == Phase::EndOfFrame && (!s.suspendedAtEnd || Time::FrameCount() > s.frame);
    case RoutineWait::FixedStep: return at == Phase::Fixed && Time::FixedStepCount() > s.fixedStep;
    case RoutineWait::Other: return at == Phase::Update && (!s.awaited || s.awaited->done);
    case RoutineWait::None: return false;
    }
    return false;
}

void RoutineScheduler::ResumePhase(Phase at)
{
    phase = at;
    inPass = true;
    // Routines started during the pass wait for the next one.
    std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copy keeps the state alive and stays valid if a resumed routine makes the vector
        // reallocate.
        std::shared_ptr<RoutineState> s = routines[i];
        if (s->done || s->running) continue;
        if (!s->ownerLife || !s->ownerLife->alive) {
            Finish(*s);
            continue;
        }
        if (Ready(*s, at)) Resume(s);
    }
    inPass = false;
    Compact();
}

void RoutineScheduler::Compact()
{
    if (!hasFinished) return;
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
    hasFinished = false;
}

void RoutineScheduler::ResumeFixedStep() { ResumePhase(Phase::Fixed); }
void RoutineScheduler::ResumeUpdate() { ResumePhase(Phase::Update); }
void RoutineScheduler::ResumeEndOfFrame() { ResumePhase(Phase::EndOfFrame); }

std::size_t RoutineScheduler::RunningCount() const
{
    return static_cast<std::size_t>(
        std::count_if(routines.begin(), routines.end(), [](const auto& s) { return !s->done; }));
}

} // namespace engine

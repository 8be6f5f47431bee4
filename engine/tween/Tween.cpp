/*
 * Carries out the calls made on tween and sequence handles. Each call first locks the weak pointer
 * through Live, and control calls also go through Controllable, which turns away tweens placed in
 * a sequence. Sequence building goes through Edit, which accepts changes only before the start,
 * and tweens also pass Placeable before SequenceState takes them. A refused call does nothing,
 * with a warning in the cases where the caller can correct it, and builder calls still return the
 * sequence so a chain carries on.
 */
#include "engine/tween/Tween.h"

#include "engine/log/Log.h"
#include "engine/tween/SequenceState.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// The returned pointer keeps the state alive for the caller's whole call, even if a callback kills
// the tween meanwhile. A killed state that still exists counts as gone.
std::shared_ptr<TweenState> TweenHandle::Live() const
{
    auto s = state.lock();
    return s && !s->Killed() ? s : nullptr;
}

std::shared_ptr<TweenState> TweenHandle::Controllable() const
{
    auto s = Live();
    if (s && s->Nested()) {
        Log::Warning("Tween: a tween inside a sequence is controlled by its sequence");
        return nullptr;
    }
    return s;
}

void TweenHandle::Pause()
{
    if (auto s = Controllable()) s->paused = true;
}

void TweenHandle::Play()
{
    if (auto s = Controllable()) s->paused = false;
}

void TweenHandle::Restart()
{
    if (auto s = Controllable()) s->Restart();
}

void TweenHandle::Complete()
{
    if (auto s = Controllable()) {
        // With its target gone there is nothing to write the end value to, so no completion is
        // played.
        if (!s->TargetAlive()) return;
        s->CompleteNow();
        // CompleteNow may leave a tween uncompleted, as with an endless loop; that one stays in
        // play.
        if (s->Completed()) s->Finish(false);
    }
}

void TweenHandle::Kill(bool complete)
{
    if (auto s = Controllable()) TweenSystem::Stop(*s, complete);
}

bool TweenHandle::IsActive() const { return Live() != nullptr; }

bool TweenHandle::IsPlaying() const
{
    auto s = Live();
    // Looks only at the tween's own pause flag, so waiting out a delay counts as playing.
    return s && !s->paused;
}

float TweenHandle::Elapsed() const
{
    auto s = Live();
    return s ? static_cast<float>(s->Elapsed()) : 0.0f;
}

float TweenHandle::Duration(bool includeLoops) const
{
    auto s = Live();
    if (!s) return 0.0f;
    // Without loops the delay is left out as well; FullDuration includes both.
    return includeLoops ? static_cast<float>(s->FullDuration()) : s->duration;
}

template <typename Place> Sequence& Sequence::Edit(Place place)
{
    // The cast is unchecked: a Sequence handle must hold a SequenceState.
    auto s = std::static_pointer_cast<SequenceState>(Live());
    if (!s) return *this;
    if (s->Started()) {
        Log::Warning("Tween: a sequence that has started cannot change");
        return *this;
    }
    place(*s);
    return *this;
}

namespace {

/// The tween to place, or none (with a warning) when it cannot go into the sequence.
std::shared_ptr<TweenState> Placeable(const TweenHandle& handle, const SequenceState& sequence)
{
    auto tween = handle.Live();
    if (!tween) {
        Log::Warning("Tween: a finished or empty tween cannot go into a sequence");
        return nullptr;
    }
    // A sequence placed in itself would own itself and measure its own length without end. A tween
    // in two sequences would be driven by two playheads.
    if (tween.get() == &sequence || tween->Nested() || tween->Started()) {
        Log::Warning("Tween: only a tween that has not started and is in no sequence can go into one");
        return nullptr;
    }
    return tween;
}

} // namespace

Sequence& Sequence::Append(const TweenHandle& tween)
{
    return Edit([&](SequenceState& s) {
        // End is read before the insert, so tweens of 1 and 0.5 seconds start at 0 and 1, and the
        // next would start at 1.5.
        if (auto t = Placeable(tween, s)) s.Insert(s.End(), std::move(t));
    });
}

Sequence& Sequence::Join(const TweenHandle& tween)
{
    return Edit([&](SequenceState& s) {
        // An interval does not move the last start: after a 1 second tween at 0 and an interval, a
        // join still starts at 0.
        if (auto t = Placeable(tween, s)) s.Insert(s.LastStart(), std::move(t));
    });
}

Sequence& Sequence::Insert(float at, const TweenHandle& tween)
{
    return Edit([&](SequenceState& s) {
        // May land before items already placed; a negative time becomes 0. A following join then
        // starts here.
        if (auto t = Placeable(tween, s)) s.Insert(at, std::move(t));
    });
}

Sequence& Sequence::AppendInterval(float seconds)
{
    return Edit([&](SequenceState& s) { s.AppendInterval(seconds); });
}

Sequence& Sequence::AppendCallback(TweenCallback callback)
{
    // A callback has no length but becomes the last placed item: after a 1 second tween, joining
    // next starts at 1, not 0.
    return Edit([&](SequenceState& s) { s.InsertCallback(s.End(), std::move(callback)); });
}

Sequence& Sequence::JoinCallback(TweenCallback callback)
{
    return Edit([&](SequenceState& s) { s.InsertCallback(s.LastStart(), std::move(callback)); });
}

Sequence& Sequence::InsertCallback(float at, TweenCallback callback)
{
    // A time past the end lengthens the timeline up to the callback.
    return Edit([&](SequenceState& s) { s.InsertCallback(at, std::move(callback)); });
}

} // namespace engine

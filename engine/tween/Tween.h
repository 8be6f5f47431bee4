#pragma once
#include <memory>
#include <utility>

#include "engine/tween/TweenState.h"

namespace engine {

/// A weak handle to a tween or sequence owned by the tween system. Once the tween has finished
/// (completed or killed) every call does nothing and the queries answer "not active".
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state(std::move(state)) {}

    void Pause();
    void Play();
    /// Back to the start values and the start of the delay.
    void Restart();
    /// Jumps to the end values and runs OnComplete (an endless loop ends its current loop).
    void Complete();
    /// Stops where it is (or, with `complete`, at its end first); OnKill runs either way.
    void Kill(bool complete = false);

    bool IsActive() const;
    bool IsPlaying() const;
    /// Seconds played since the delay ended, over all loops.
    float Elapsed() const;
    /// One loop (a sequence: its whole timeline), or with `includeLoops` the delay and every loop
    /// (infinite for an endless loop).
    float Duration(bool includeLoops = false) const;

    /// The state while the tween is in play; none once it has finished.
    std::shared_ptr<TweenState> Live() const;

protected:
    /// The state, or none (with a warning) when the tween sits in a sequence, which controls it.
    std::shared_ptr<TweenState> Controllable() const;

    std::weak_ptr<TweenState> state;
};

/// The fluent settings, typed so that a Sequence stays a Sequence along a chain of calls.
template <typename Self> class TweenSettings : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& SetId(TweenId id)
    {
        return Set([&](TweenState& s) { s.id = std::move(id); });
    }
    /// The object the tween works on (for KillTarget). An engine object that is destroyed stops
    /// the tween silently.
    Self& SetTarget(const Object* target)
    {
        return Set([&](TweenState& s) { s.SetTarget(target); });
    }
    Self& SetTarget(const void* target)
    {
        return Set([&](TweenState& s) { s.SetTarget(target); });
    }
    Self& SetDelay(float seconds)
    {
        return Set([&](TweenState& s) { s.delay = seconds > 0.0f ? seconds : 0.0f; });
    }
    Self& SetEase(Ease ease, float overshoot = DefaultOvershoot)
    {
        return Set([&](TweenState& s) {
            s.ease = ease;
            s.overshoot = overshoot;
            s.customEase = nullptr;
        });
    }
    Self& SetEase(EaseFunction curve)
    {
        return Set([&](TweenState& s) { s.customEase = std::move(curve); });
    }
    /// `count` plays (at least one); -1 loops forever.
    Self& SetLoops(int count, LoopType type = LoopType::Restart)
    {
        return Set([&](TweenState& s) {
            s.loops = count < 0 ? -1 : (count < 1 ? 1 : count);
            s.loopType = type;
        });
    }
    /// The target is the start value plus the given one (a rotation: turned by it).
    Self& SetRelative(bool relative = true)
    {
        return Set([&](TweenState& s) { s.relative = relative; });
    }
    /// Starts at the given value and goes to the value found at the start.
    Self& From()
    {
        return Set([](TweenState& s) { s.from = true; });
    }
    Self& SetUpdate(TweenUpdate loop)
    {
        return Set([&](TweenState& s) { s.update = loop; });
    }
    /// Runs on unscaled time: a time scale of 0 does not stop it.
    Self& SetUnscaled(bool unscaled = true)
    {
        return Set([&](TweenState& s) { s.unscaled = unscaled; });
    }

    Self& OnStart(TweenCallback callback)
    {
        return Set([&](TweenState& s) { s.onStart = std::move(callback); });
    }
    /// After every change of the value.
    Self& OnUpdate(TweenCallback callback)
    {
        return Set([&](TweenState& s) { s.onUpdate = std::move(callback); });
    }
    /// At the end of every loop.
    Self& OnStepComplete(TweenCallback callback)
    {
        return Set([&](TweenState& s) { s.onStepComplete = std::move(callback); });
    }
    Self& OnComplete(TweenCallback callback)
    {
        return Set([&](TweenState& s) { s.onComplete = std::move(callback); });
    }
    /// When the tween leaves play: completed or killed (not when its target was destroyed).
    Self& OnKill(TweenCallback callback)
    {
        return Set([&](TweenState& s) { s.onKill = std::move(callback); });
    }

private:
    template <typename Change> Self& Set(Change change)
    {
        if (auto s = Live()) change(*s);
        return static_cast<Self&>(*this);
    }
};

class Tween final : public TweenSettings<Tween> {
public:
    using TweenSettings::TweenSettings;
};

/// A timeline of tweens and callbacks, built before it starts (a sequence that has started does
/// not change). The tweens placed in it are driven by it: their own loop choice and time scale
/// setting are not used, and only the sequence can be paused, completed or killed.
class Sequence final : public TweenSettings<Sequence> {
public:
    using TweenSettings::TweenSettings;

    /// After everything placed so far.
    Sequence& Append(const TweenHandle& tween);
    /// With the item placed last (same start).
    Sequence& Join(const TweenHandle& tween);
    /// At `at` seconds into the timeline.
    Sequence& Insert(float at, const TweenHandle& tween);
    /// Empty time after everything placed so far.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& JoinCallback(TweenCallback callback);
    Sequence& InsertCallback(float at, TweenCallback callback);

private:
    template <typename Place> Sequence& Edit(Place place);
};

} // namespace engine

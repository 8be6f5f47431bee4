#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Guard.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace engine {

/// The frame loop a tween advances in.
enum class TweenUpdate { Normal, Late, Fixed };
/// Restart jumps back to the start value at each loop; Yoyo plays every other loop backwards.
enum class LoopType { Restart, Yoyo };

using TweenCallback = std::function<void()>;

/// Frame times are floats: thirty frames of 1/60 s may add up to a hair under 0.5 s. A time this
/// close to an end or a mark counts as reached, so tweens finish on the frame their times say.
inline constexpr double TweenTimeTolerance = 1e-5;

/// The running state of one tween or sequence, owned by the tween system (or by the sequence it
/// sits in). Users reach it through the weak handles Tween and Sequence.
class TweenState {
public:
    virtual ~TweenState() = default;

    // Settings (fixed once the tween has started, except the callbacks).
    float duration = 0.0f; // one loop, delay excluded
    float delay = 0.0f;
    int loops = 1; // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = DefaultOvershoot;
    EaseFunction customEase;
    bool relative = false;
    bool from = false;
    TweenUpdate update = TweenUpdate::Normal;
    bool unscaled = false;
    TweenId id;
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    void SetTarget(const Object* object);
    void SetTarget(const void* key);
    const void* TargetKey() const { return targetKey; }
    /// False once an engine object given as target has been destroyed.
    bool TargetAlive() const { return !targetIsObject || targetObject != nullptr; }

    /// Delay plus every loop; infinite when looping forever.
    double FullDuration() const;
    /// Seconds played since the delay ended, over all loops.
    double Elapsed() const { return position; }

    bool Started() const { return started; }
    bool Completed() const { return completed; }
    bool Killed() const { return killed; }
    bool Nested() const { return nested; }

    /// Top-level tweens: adds frame time and plays up to the new time.
    void Advance(double deltaSeconds);
    /// Shows the tween at `time` seconds after its creation (delay included), starting it when it
    /// is reached for the first time and firing the callbacks on the way. Sequences drive their
    /// tweens with it, forwards and backwards.
    void Seek(double time);
    /// Jumps to the end (an endless loop ends at the end of the loop it is in) and completes.
    void CompleteNow();
    /// Back to the start values and the beginning of the delay.
    void Restart();
    /// Leaves play: no more updates. OnKill runs unless silent.
    virtual void Finish(bool silent);
    /// Runs a user's callback or accessor under the engine's guard; false when it threw.
    template <typename Call> bool Guarded(const char* what, Call&& call) const
    {
        return Guard::RunDescribed([&] { return Describe(what); }, std::forward<Call>(call));
    }
    /// "<what> of tween "<id>" on "<target>"", for messages.
    std::string Describe(const char* what) const;

    bool paused = false;
    /// Set when placed in a sequence, which then drives it.
    bool nested = false;

protected:
    /// Reads the start values (once, when the tween first starts).
    virtual void Startup() = 0;
    /// Shows the tween at `time` seconds into the current loop, counted in the loop's playing
    /// direction (a backwards yoyo loop passes duration down to 0).
    virtual void Render(double time, int loopIndex, int previousLoopIndex) = 0;
    /// Back to the start values, with no start or step callbacks (a restart, a sequence rewinding).
    virtual void ShowStart();

    /// Runs a callback (guarded, named `what` in messages); false when the callback ended or
    /// re-seeked this tween (stop there).
    bool Fire(const char* what, const TweenCallback& callback);
    /// Changes with every Seek, so a caller can tell that a callback re-entered this tween.
    std::uint64_t SeekId() const { return seekCount; }

private:
    bool started = false;
    bool completed = false;
    bool killed = false;
    double clock = 0.0;    // Advance: seconds since creation, delay included
    double position = 0.0; // seconds played after the delay
    int renderedLoop = -1;
    int completedLoops = 0;
    std::uint64_t seekCount = 0;
    const void* targetKey = nullptr;
    Ref<const Object> targetObject;
    bool targetIsObject = false;
};

/// A tween that changes one value: the ease turns progress into the factor handed to Apply.
class PropertyTweenState : public TweenState {
protected:
    void Render(double time, int loopIndex, int previousLoopIndex) override;
    /// k: eased progress, exactly 0 at the start and 1 at the end.
    virtual void Apply(float k) = 0;
};

} // namespace engine

/*
 * Turns a time into what a tween shows and which callbacks run. Advance adds frame time to the
 * clock and passes it to Seek, which takes off the delay, calls Startup once, finds the loop,
 * renders it, then fires the update, step and completion callbacks in that order. A callback may
 * kill, seek or restart the same tween, so Seek stops as soon as killed or seekCount shows that
 * its own pass is out of date.
 */
#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
void TweenState::SetTarget(const Object* object)
{
    targetKey = object;
    targetObject = object;
    targetIsObject = object != nullptr;
}

// A bare key has no lifetime to watch, so TargetAlive stays true for it.
void TweenState::SetTarget(const void* key)
{
    targetKey = key;
    targetObject.Reset();
    targetIsObject = false;
}

double TweenState::FullDuration() const
{
    // Endless needs a positive duration; a zero-length loop counts as one. Delay 0.5, duration 2
    // and 3 loops give 6.5.
    if (loops < 0 && duration > 0.0f) return std::numeric_limits<double>::infinity();
    return delay + static_cast<double>(duration) * std::max(loops, 1);
}

void TweenState::Advance(double deltaSeconds)
{
    clock += deltaSeconds;
    Seek(clock);
}

bool TweenState::Fire(const char* what, const TweenCallback& callback)
{
    if (!callback) return !killed;
    const std::uint64_t seek = seekCount;
    Guarded(what, callback);
    return !killed && seekCount == seek;
}

void TweenState::Seek(double time)
{
    if (killed) return;
    const std::uint64_t seek = ++seekCount;
    const auto current = [&] { return !killed && seekCount == seek; };

    double pos = time - delay;
    if (pos < -TweenTimeTolerance) {
        // Inside the delay: only a sequence playing backwards comes here after the start, and it
        // expects the start values back.
        if (started && (position > 0.0 || renderedLoop > 0)) {
            position = 0.0;
            renderedLoop = 0;
            completedLoops = 0;
            completed = false;
            ShowStart();
        }
        return;
    }
    pos = std::max(pos, 0.0);

    if (!started) {
        started = true;
        Startup();
        if (!Fire("OnStart", onStart)) return;
    }

    const bool forever = loops < 0 && duration > 0.0f;
    const int loopCount = std::max(loops, 1);
    const double total = static_cast<double>(duration) * loopCount;
    // A zero duration always ends up finishing, which keeps the division by duration below from
    // seeing zero.
    const bool finishing = !forever && pos >= total - TweenTimeTolerance;
    int loopIndex = 0;
    double inLoop = 0.0;
    if (finishing) {
        pos = total;
        loopIndex = loopCount - 1;
        inLoop = duration;
    } else {
        // With duration 2 and pos 4 this gives loop 2 at time 0, which the boundary check turns
        // into loop 1 at time 2.
        loopIndex = static_cast<int>(std::floor(pos / duration));
        inLoop = pos - static_cast<double>(loopIndex) * duration;
        // On a loop boundary, show the end of the loop just played (as the last loop does).
        if (loopIndex > 0 && inLoop < TweenTimeTolerance) {
            --loopIndex;
            inLoop = duration;
        } else if (inLoop > duration - TweenTimeTolerance) {
            inLoop = duration;
        }
    }
    const bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    const int previous = renderedLoop;
    position = pos;
    renderedLoop = loopIndex;

    Render(backwards ? duration - inLoop : inLoop, loopIndex, previous);
    if (!current()) return;
    if (!Fire("OnUpdate", onUpdate)) return;

    const int done = finishing ? loopCount : (inLoop == duration ? loopIndex + 1 : loopIndex);
    // Seeking back lowers the count, so loops played again report again; a jump over three loops
    // fires OnStepComplete three times.
    completedLoops = std::min(completedLoops, done);
    while (completedLoops < done) {
        ++completedLoops;
        if (!Fire("OnStepComplete", onStepComplete)) return;
    }
    if (!finishing) {
        completed = false;
    } else if (!completed) {
        completed = true;
        Fire("OnComplete", onComplete);
    }
}

void TweenState::CompleteNow()
{
    if (killed) return;
    // Makes the loop count finite before FullDuration is asked: in rendered loop 2 it becomes 3,
    // and before the first render, at -1, it becomes 1.
    if (loops < 0) loops = std::max(renderedLoop, 0) + 1;
    clock = FullDuration();
    Seek(clock);
}

void TweenState::Restart()
{
    if (killed) return;
    clock = 0.0;
    paused = false;
    completed = false;
    completedLoops = 0;
    position = 0.0;
    if (started) {
        renderedLoop = 0;
        // Stops a Seek still on the stack when one of its callbacks restarts the tween. Since
        // started stays true, Startup and OnStart do not run again.
        ++seekCount;
        ShowStart();
    }
}

void TweenState::Finish(bool silent)
{
    if (killed) return;
    // Set before OnKill runs, so a callback that kills this tween again returns at once.
    killed = true;
    if (!silent && onKill) Guarded("OnKill", onKill);
}

std::string TweenState::Describe(const char* what) const
{
    std::string text = std::string(what) + " of tween";
    if (const std::string name = id.Text(); !name.empty()) text += " \"" + name + "\"";
    if (const Object* target = targetObject.Get()) text += " on \"" + target->Name() + "\"";
    return text;
}

void TweenState::ShowStart() { Render(0.0, 0, 0); }

void PropertyTweenState::Render(double time, int, int)
{
    const float progress = duration > 0.0f ? static_cast<float>(time / duration) : 1.0f;
    Apply(customEase ? customEase(progress) : EvaluateEase(ease, progress, overshoot));
}

} // namespace engine

/*
 * Plays a timeline by moving a cursor over items sorted by start time. Placing an item keeps the
 * order and recomputes the duration; Render then turns loop changes into MoveTo calls, which seek
 * tweens and run the callbacks passed on the way. Each item's shown time and the shared cursor
 * record what has been played, so a step touches only what changed. User callbacks can kill or
 * re-seek the sequence in the middle of a move, and the move then stops.
 */
#include "engine/tween/SequenceState.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

void SequenceState::Place(Item item)
{
    lastStart = item.start;
    // Upper bound puts an item after those with the same start: placing 1 among 0, 1, 1, 2 lands
    // just before the 2. MoveTo's early break relies on this order.
    auto at = std::upper_bound(items.begin(), items.end(), item.start,
                               [](double start, const Item& other) { return start < other.start; });
    items.insert(at, std::move(item));
    Refresh();
}

void SequenceState::Insert(double at, std::shared_ptr<TweenState> tween)
{
    tween->nested = true;
    // An endless tween has an infinite full duration, which would make the timeline infinite. This
    // must be settled before Place, which measures the tween.
    if (tween->loops < 0) {
        Log::Warning("Tween: a tween looping forever inside a sequence plays once");
        tween->loops = 1;
    }
    Item item;
    item.start = std::max(at, 0.0);
    item.tween = std::move(tween);
    Place(std::move(item));
}

void SequenceState::InsertCallback(double at, TweenCallback callback)
{
    Item item;
    item.start = std::max(at, 0.0);
    item.callback = std::move(callback);
    Place(std::move(item));
}

void SequenceState::AppendInterval(double seconds)
{
    // No item stands for the gap, so its end is kept apart. Items ending at 2 plus an interval of
    // 1 give 3, and a later item ending at 2.5 leaves it at 3.
    intervalEnd = duration + std::max(seconds, 0.0);
    Refresh();
}

void SequenceState::Refresh()
{
    double end = intervalEnd;
    for (const Item& item : items) end = std::max(end, item.start + (item.tween ? item.tween->FullDuration() : 0.0));
    duration = static_cast<float>(end);
}

void SequenceState::Startup()
{
    // A nested sequence may have grown after it was placed.
    Refresh();
}

bool SequenceState::MoveTo(double time)
{
    // Taken before any user code runs. If the id changes, a callback has moved the playhead
    // itself, and going on would overwrite the newer position.
    const std::uint64_t seek = SeekId();
    const auto current = [&] { return !Killed() && SeekId() == seek; };
    if (time >= cursor) {
        for (Item& item : items) {
            if (item.start > time + TweenTimeTolerance) break;
            if (item.callback) {
                // A callback at the cursor already ran when the cursor got there. After a reset to
                // -1, one at 0 counts as ahead again.
                if (item.start > cursor + TweenTimeTolerance) { // not run on an earlier step
                    Guarded("A sequence callback", item.callback);
                    if (!current()) return false;
                }
                continue;
            }
            // Clamping lands a tween on its end even when a step jumps over it: start 1, length
            // 0.5, time 2 gives 0.5, not 1.
            const double local = std::clamp(time - item.start, 0.0, item.tween->FullDuration());
            if (local == item.shown || !item.tween->TargetAlive()) continue;
            item.shown = local;
            item.tween->Seek(local);
            if (!current()) return false;
        }
    } else {
        // Going back, later items unwind first, so where two tweens write the same property the
        // earlier one has the last word.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            Item& item = *it;
            if (item.callback) {
                // Moving from 2 to 1 runs a callback at 1 but not one at 2, which ran on arrival
                // there.
                if (item.start >= time - TweenTimeTolerance && item.start <= cursor - TweenTimeTolerance) {
                    Guarded("A sequence callback", item.callback);
                    if (!current()) return false;
                }
                continue;
            }
            // Never reached, so there is nothing to take back.
            if (item.shown < 0.0) continue;
            const double local = std::clamp(time - item.start, 0.0, item.tween->FullDuration());
            if (local == item.shown || !item.tween->TargetAlive()) continue;
            item.shown = local;
            item.tween->Seek(local);
            if (!current()) return false;
        }
    }
    cursor = time;
    return true;
}

void SequenceState::Render(double time, int loopIndex, int previousLoopIndex)
{
    if (previousLoopIndex >= 0 && loopIndex > previousLoopIndex) {
        // A new loop: finish the one that ended first, so its last tweens and callbacks are not lost.
        const bool wasForward = loopType == LoopType::Restart || previousLoopIndex % 2 == 0;
        // Any loop type but Restart alternates: even loops end at the duration, odd ones at 0.
        if (!MoveTo(wasForward ? duration : 0.0)) return;
        if (loopType == LoopType::Restart) ShowStart();
    }
    MoveTo(time);
}

void SequenceState::ShowStart()
{
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Skips tweens already at their start and those never reached.
        if (!it->tween || it->shown <= 0.0) continue;
        it->shown = 0.0;
        if (it->tween->TargetAlive()) it->tween->Seek(0.0);
    }
    // Lets callbacks at 0 run again in the next loop.
    cursor = -1.0;
}

void SequenceState::Finish(bool silent)
{
    if (Killed()) return;
    TweenState::Finish(silent);
    // Tweens the playhead never reached are finished too, with the same silent flag.
    for (Item& item : items)
        if (item.tween) item.tween->Finish(silent);
}

} // namespace engine

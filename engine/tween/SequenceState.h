#pragma once
#include <memory>
#include <vector>

#include "engine/tween/TweenState.h"

namespace engine {

/// A timeline of tweens and callbacks. Tweens start when the playhead reaches them (reading their
/// start values then, so a tween can pick up where an earlier one left off); callbacks run when
/// the playhead passes them, in either direction. Its ease is not used.
class SequenceState final : public TweenState {
public:
    SequenceState() { ease = Ease::Linear; }

    /// Places a tween (not started, not in another sequence) to start at `at` seconds.
    void Insert(double at, std::shared_ptr<TweenState> tween);
    void InsertCallback(double at, TweenCallback callback);
    /// Lengthens the timeline by `seconds` of nothing.
    void AppendInterval(double seconds);
    /// Where the last placed tween or callback starts (a join starts there too).
    double LastStart() const { return lastStart; }
    /// The length of one loop: the end of the last item or interval.
    double End() const { return duration; }

    void Finish(bool silent) override;

protected:
    void Startup() override;
    void Render(double time, int loopIndex, int previousLoopIndex) override;
    void ShowStart() override;

private:
    struct Item {
        double start = 0.0;
        std::shared_ptr<TweenState> tween; // or a callback
        TweenCallback callback;
        double shown = -1.0; // the tween's time last shown; -1 before it is reached
    };
    void Place(Item item);
    void Refresh();
    /// Moves the playhead to `time`; false when a callback stopped or re-seeked the sequence.
    bool MoveTo(double time);

    std::vector<Item> items; // by start time, in placing order among equal starts
    double intervalEnd = 0.0;
    double lastStart = 0.0;
    double cursor = -1.0; // -1: nothing shown yet, so callbacks at 0 still run
};

} // namespace engine

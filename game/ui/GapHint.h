#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
} // namespace engine

class LevelRoot;

/// The first levels' lesson in waiting: while the convoy stands at a stop, a band over the crossing
/// shows whether the traffic leaves the way open long enough for the front car (green) or not yet
/// (red), and once the pre-play hint is gone a line of words says the same. It fades for good, for
/// the rest of the run, once the player has brought `passesToLearn` cars across.
class GapHint : public engine::Component {
public:
    const char* TypeName() const override { return "GapHint"; }

    engine::Ref<engine::CanvasGroup> group;
    /// The band over the crossing, placed over it every frame.
    engine::Ref<engine::Image> cue;
    engine::Ref<engine::Text> label;
    /// The pre-play hint, which speaks first: the words wait until it has gone, except that while
    /// the way is shut they stand in for its line (`prePlayHint`), which would say to tap.
    engine::Ref<engine::GameObject> prePlayGroup;
    engine::Ref<engine::GameObject> prePlayHint;
    /// Levels up to this index (0-based) teach.
    int lastLevelIndex = 0;
    int passesToLearn = 5;
    std::string waitText = "WAIT FOR A GAP";
    std::string goText = "GAP! TAP NOW";
    engine::Color waitColor{1.0f, 0.32f, 0.32f, 1.0f};
    engine::Color goColor{0.24f, 0.86f, 0.52f, 1.0f};
    /// Seconds of the fade in and out.
    float fadeTime = 0.25f;

    /// Whether the front car of the current stop, sent now, would be clear of the stop's crossing
    /// traffic: every vehicle on the way, and the next one each road is due to send, stays out of
    /// the convoy's way until the car has crossed. A stop with a train or a crashed road is never
    /// clear.
    static bool CrossingClear(const LevelRoot& root);
    /// Cars of the run that have cleared a crossing.
    static int Passes(const LevelRoot& root);

    void Update() override;

private:
    engine::Ref<LevelRoot> watched;
    bool learned = false;
    float shown = 0.0f;
};

#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenState.h"

namespace engine {

/// What a track of a UI animation moves.
enum class UiTrackProperty {
    Scale,    // x, y, z: factors of the resting scale
    Alpha,    // x: the opacity of a CanvasGroup on the object (added when missing)
    Position, // x, y: UI units added to the resting anchored position
    Rotation  // x, y, z: degrees added to the resting angles
};

/// One property moving from one value to another: plain fields, filled from assets.
struct UiTrack {
    UiTrackProperty property = UiTrackProperty::Scale;
    Vector3 from;
    Vector3 to;
    /// Start from wherever the property is when the clip is triggered instead of `from`.
    bool fromCurrent = false;
    float duration = 0.25f; // seconds
    float delay = 0.0f;     // seconds after the trigger
    Ease ease = Ease::OutQuad;
};

/// A named animation: tracks played together, each after its own delay, optionally looping.
struct UiClip {
    std::string name; // the trigger that plays it ("In", "Out", "Fast", "Slow")
    std::vector<UiTrack> tracks;
    int loops = 1; // -1: forever
    LoopType loopType = LoopType::Restart;
    /// Play on real time (menus that animate while the game is paused).
    bool unscaled = false;
};

} // namespace engine

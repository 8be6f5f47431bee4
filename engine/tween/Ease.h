#pragma once
#include <functional>

namespace engine {

/// Easing curves: progress in [0, 1] to eased progress (0 at 0, 1 at 1; back and elastic curves
/// leave [0, 1] on the way).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// A custom curve; it is used as it is (not forced to 0 and 1 at the ends).
using EaseFunction = std::function<float(float)>;

/// How far the back curves pull past their ends.
inline constexpr float DefaultOvershoot = 1.70158f;

/// The eased value at t (clamped to [0, 1]); exactly 0 at t = 0 and 1 at t = 1.
float EvaluateEase(Ease ease, float t, float overshoot = DefaultOvershoot);

} // namespace engine

#pragma once
#include <vector>

namespace engine {

/// One key of a curve: the value at a time, with the slopes it leaves the key before (in) and
/// after (out). An infinite tangent holds the value until the next key (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// A curve through keys, cubic (Hermite) between each two, held flat before the first key and after
/// the last. Designers draw them in assets (a bounce over a car's drive, a fade profile):
///
///     {"Keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 1}]}
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// An S-curve with flat ends between the two points.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// The same value over the range.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    /// The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys; }
    void SetKeys(std::vector<Keyframe> value);
    /// Adds a key (replacing one at the same time); answers its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    int Length() const { return static_cast<int>(keys.size()); }

private:
    std::vector<Keyframe> keys;
};

} // namespace engine

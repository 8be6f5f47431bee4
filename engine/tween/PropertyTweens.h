#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenState.h"

namespace engine {

/// Blends between two values by an eased factor; k = 0 and k = 1 give the ends exactly, and factors
/// outside [0, 1] overshoot (back and elastic eases). Rotations turn the shortest way.
float TweenBlend(float a, float b, float k);
Vector2 TweenBlend(Vector2 a, Vector2 b, float k);
Vector3 TweenBlend(Vector3 a, Vector3 b, float k);
Color TweenBlend(Color a, Color b, float k);
Quaternion TweenBlend(Quaternion a, Quaternion b, float k);

/// A relative target: the start moved by the value (a rotation turns by it).
inline float TweenOffset(float a, float b) { return a + b; }
inline Vector2 TweenOffset(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 TweenOffset(Vector3 a, Vector3 b) { return a + b; }
inline Color TweenOffset(Color a, Color b) { return a + b; }
inline Quaternion TweenOffset(Quaternion a, Quaternion b) { return a * b; }

/// A tween from the value read at the start to a target, written through a setter.
template <typename T> class ValueTweenState final : public PropertyTweenState {
public:
    ValueTweenState(std::function<T()> getter, std::function<void(T)> setter, T value)
        : getter(std::move(getter)), setter(std::move(setter)), value(value)
    {
    }

protected:
    void Startup() override
    {
        const T current = getter();
        const T given = relative ? TweenOffset(current, value) : value;
        startValue = from ? given : current;
        endValue = from ? current : given;
    }
    void Apply(float k) override { setter(TweenBlend(startValue, endValue, k)); }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T value;
    T startValue{};
    T endValue{};
};

/// Where punch and shake offsets land: `capture` remembers the value to return to, `apply` shows it
/// moved by an offset, and an offset of zero gives back exactly what was captured.
struct OffsetBinding {
    std::function<void()> capture;
    std::function<void(Vector3)> apply;
};
/// Offsets added to a vector value (position, scale, Euler angles held in a field).
OffsetBinding BindVectorOffset(std::function<Vector3()> getter, std::function<void(Vector3)> setter);
/// Offsets taken as Euler degrees, turning a rotation in its own frame.
OffsetBinding BindRotationOffset(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter);

/// Punch and shake: an offset that moves around the start and comes back to it exactly.
class OffsetTweenState : public PropertyTweenState {
public:
    explicit OffsetTweenState(OffsetBinding binding) : binding(std::move(binding)) { ease = Ease::Linear; }

protected:
    void Startup() override { binding.capture(); }
    void Apply(float k) override;
    /// The offset at progress k, strictly inside (0, 1).
    virtual Vector3 OffsetAt(float k) const = 0;

private:
    OffsetBinding binding;
};

/// A springy kick towards `punch`, then `vibrato` swings (at least one) alternately behind and in
/// front of the start; `elasticity` scales the swings behind it (0: never behind the start, 1: as
/// far as in front). The whole motion fades linearly to nothing at the end.
class PunchTweenState final : public OffsetTweenState {
public:
    PunchTweenState(OffsetBinding binding, Vector3 punch, int vibrato, float elasticity);

protected:
    Vector3 OffsetAt(float k) const override;

private:
    Vector3 punch;
    int vibrato;
    float elasticity;
};

/// Jumps between `vibrato` random offsets (within `strength` on each axis) and back to the start.
/// Each jump heads roughly opposite the last one, turned by up to `randomness` degrees; with
/// `fadeOut` the offsets shrink towards the end. Drawn at start from the tween system's effects
/// stream, never from the game's sequence.
class ShakeTweenState final : public OffsetTweenState {
public:
    ShakeTweenState(OffsetBinding binding, Vector3 strength, int vibrato, float randomness, bool fadeOut);

protected:
    void Startup() override;
    Vector3 OffsetAt(float k) const override;

private:
    Vector3 strength;
    int vibrato;
    float randomness;
    bool fadeOut;
    std::vector<Vector3> points; // zero, the random offsets, zero
};

} // namespace engine

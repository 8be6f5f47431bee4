/*
 * Blends values for property tweens and produces the offsets of punch and shake motions. A value
 * tween writes TweenBlend between two stored ends, while an offset tween captures a start value
 * through its OffsetBinding and then writes that start moved by OffsetAt(k). Capture must
 * therefore come before the first apply. Outside the open range (0, 1) the offset is zero, which
 * makes the binding write the captured value itself.
 */
#include "engine/tween/PropertyTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/tween/TweenSystem.h"

namespace engine {

// The end tests matter because the formula rounds: with a = 1e8 and b = 1, b - a rounds to -1e8
// and k = 1 would give 0 instead of 1.
float TweenBlend(float a, float b, float k)
{
    if (k == 0.0f) return a;
    if (k == 1.0f) return b;
    return a + (b - a) * k;
}

Vector2 TweenBlend(Vector2 a, Vector2 b, float k) { return {TweenBlend(a.x, b.x, k), TweenBlend(a.y, b.y, k)}; }

Vector3 TweenBlend(Vector3 a, Vector3 b, float k)
{
    return {TweenBlend(a.x, b.x, k), TweenBlend(a.y, b.y, k), TweenBlend(a.z, b.z, k)};
}

Color TweenBlend(Color a, Color b, float k)
{
    return {TweenBlend(a.r, b.r, k), TweenBlend(a.g, b.g, k), TweenBlend(a.b, b.b, k), TweenBlend(a.a, b.a, k)};
}

Quaternion TweenBlend(Quaternion a, Quaternion b, float k)
{
    if (k == 0.0f) return a;
    if (k == 1.0f) return b;
    return Quaternion::SlerpUnclamped(a, b, k);
}

namespace {

bool IsZero(Vector3 v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

} // namespace

OffsetBinding BindVectorOffset(std::function<Vector3()> getter, std::function<void(Vector3)> setter)
{
    // Both closures share this one value, so what capture stores is what apply reads, even after
    // the binding is copied or moved.
    auto start = std::make_shared<Vector3>();
    return {[start, getter = std::move(getter)] { *start = getter(); },
            [start, setter = std::move(setter)](Vector3 offset) { setter(IsZero(offset) ? *start : *start + offset); }};
}

OffsetBinding BindRotationOffset(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter)
{
    auto start = std::make_shared<Quaternion>();
    return {[start, getter = std::move(getter)] { *start = getter(); },
            [start, setter = std::move(setter)](Vector3 offset) {
                // Multiplying on the right turns in the start's own frame. A zero offset skips the
                // product, so no rounding creeps into the restored rotation.
                setter(IsZero(offset) ? *start : *start * Quaternion::Euler(offset));
            }};
}

// Guards OffsetAt against an ease that overshoots or gives NaN; ShakeTweenState casts k to an
// unsigned index, which a negative k would break.
void OffsetTweenState::Apply(float k) { binding.apply(k > 0.0f && k < 1.0f ? OffsetAt(k) : Vector3::Zero()); }

PunchTweenState::PunchTweenState(OffsetBinding binding, Vector3 punch, int vibrato, float elasticity)
    : OffsetTweenState(std::move(binding)), punch(punch), vibrato(std::max(vibrato, 1)),
      elasticity(Mathf::Clamp01(elasticity))
{
}

Vector3 PunchTweenState::OffsetAt(float k) const
{
    // Half-waves of a sine: one out, then alternately back and out; the linear fade brings the
    // last one down to zero exactly at the end.
    float wave = std::sin(Mathf::PI * static_cast<float>(vibrato + 1) * k);
    // Only swings behind the start are scaled. With vibrato 1 and elasticity 0.5, k = 0.25 gives
    // 0.75 of the punch and k = 0.75 gives -1 * 0.5 * 0.25 = -0.125 of it.
    if (wave < 0.0f) wave *= elasticity;
    return punch * (wave * (1.0f - k));
}

ShakeTweenState::ShakeTweenState(OffsetBinding binding, Vector3 strength, int vibrato, float randomness, bool fadeOut)
    : OffsetTweenState(std::move(binding)), strength(strength), vibrato(std::max(vibrato, 1)),
      randomness(Mathf::Clamp(randomness, 0.0f, 180.0f)), fadeOut(fadeOut)
{
}

void ShakeTweenState::Startup()
{
    OffsetTweenState::Startup();
    // Drops points from an earlier start. Every path below leaves at least two points, which
    // OffsetAt needs for its size() - 2.
    points.assign(1, Vector3::Zero());
    TweenSystem* system = TweenSystem::Current();
    if (!system) { // started outside any engine: stays still
        points.push_back(Vector3::Zero());
        return;
    }
    RandomStream& random = system->Effects();
    Vector3 direction = random.OnUnitSphere();
    for (int i = 0; i < vibrato; ++i) {
        if (i > 0) {
            Vector3 axis = Vector3::Cross(direction, random.OnUnitSphere()).Normalized();
            // A random vector parallel to the direction gives no axis, so the up vector stands in
            // for it.
            if (axis.SqrMagnitude() == 0.0f) axis = Vector3::Cross(direction, Vector3::Up()).Normalized();
            direction = Quaternion::AngleAxis(random.Range(-randomness, randomness), axis) * -direction;
        }
        // With vibrato 4 the fades are 1, 0.75, 0.5 and 0.25; the closing zero point completes the
        // ramp.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(vibrato) : 1.0f;
        points.push_back(Vector3::Scale(direction, strength) * fade);
    }
    points.push_back(Vector3::Zero());
}

Vector3 ShakeTweenState::OffsetAt(float k) const
{
    const float segments = static_cast<float>(points.size() - 1);
    const float at = k * segments;
    // With vibrato 3 there are 5 points and 4 segments, so k = 0.6 gives at = 2.4: 0.4 of the way
    // from points[2] to points[3]. The min keeps index + 1 inside the list.
    const auto index = std::min(static_cast<std::size_t>(at), points.size() - 2);
    return Vector3::LerpUnclamped(points[index], points[index + 1], at - static_cast<float>(index));
}

} // namespace engine

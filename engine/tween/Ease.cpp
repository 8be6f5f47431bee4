/*
 * Turns a tween's linear progress into eased progress with closed-form curves that keep no state.
 * EvaluateEase is the way in: it answers both ends itself and passes progress strictly between 0
 * and 1 to Curve, which picks the formula. The power and bounce families share helpers, and the
 * bounce variants are all mirrored or halved forms of OutBounce. Several formulas miss 0 or 1
 * slightly at the ends or need t within [0, 1], so Curve relies on that guard.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr float HalfPi = Mathf::PI * 0.5f;

// Four parabolas with rising low points. Because n equals d squared, neighbouring arcs meet at
// exactly 1: the first ends at t = 1/d with n/d² = 1, and the second starts 0.5/d from its centre,
// giving 0.25 + 0.75 = 1. Changing one constant alone opens a jump.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

/// In, out and in-out of the power curves t^n.
float InPower(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float OutPower(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
float InOutPower(float t, int n)
{
    float p = static_cast<float>(n);
    return t < 0.5f ? std::pow(2.0f, p - 1.0f) * std::pow(t, p) : 1.0f - std::pow(-2.0f * t + 2.0f, p) * 0.5f;
}

float Curve(Ease ease, float t, float s)
{
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * HalfPi);
    case Ease::OutSine: return std::sin(t * HalfPi);
    case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    // At t = 0 this would give 2^-10, about 0.001, not 0; the exact end comes from EvaluateEase.
    case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    // The root needs t no greater than 1, or the result is NaN.
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
    case Ease::InElastic: {
        constexpr float c = 2.0f * Mathf::PI / 3.0f;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
    }
    case Ease::OutElastic: {
        constexpr float c = 2.0f * Mathf::PI / 3.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
    }
    case Ease::InOutElastic: {
        constexpr float c = 2.0f * Mathf::PI / 4.5f;
        // At t = 0.5 the sine's angle is -1.125 * c = -pi/2, so the wave is -1 and both branches
        // give 0.5.
        float wave = std::sin((20.0f * t - 11.125f) * c);
        return t < 0.5f ? -std::pow(2.0f, 20.0f * t - 10.0f) * wave * 0.5f
                        : std::pow(2.0f, -20.0f * t + 10.0f) * wave * 0.5f + 1.0f;
    }
    // Negative while t < s / (s + 1), about 0.63 with the default overshoot; s = 0 leaves a plain
    // cubic.
    case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        float k = s * 1.525f;
        if (t < 0.5f) {
            float u = 2.0f * t;
            return u * u * ((k + 1.0f) * u - k) * 0.5f;
        }
        float u = 2.0f * t - 2.0f;
        return (u * u * ((k + 1.0f) * u + k) + 2.0f) * 0.5f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value that matches no enumerator, which then eases linearly.
    return t;
}

} // namespace

// The negated comparison also catches NaN, which gives 0 and never reaches Curve.
float EvaluateEase(Ease ease, float t, float overshoot)
{
    // The ends are exact so that a finished tween lands on its target value to the bit.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t, overshoot);
}

} // namespace engine

/*
 * Checks the easing curves by value. A table pairs curves with their hand-computed midpoints, and
 * one test walks it to probe both ends, the middle and progress beyond either end. A second test
 * passes an explicit overshoot to the back curves and samples how far out-back rises above its
 * target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    // Not confined to [0, 1]: the elastic and back curves leave that range, as in -1/64 for
    // InElastic.
    float atHalf;
};

// Values at the midpoint, worked out by hand from each curve's formula.
const EaseCase EaseCases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InSine, "InSine", 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, "OutSine", std::sqrt(0.5f)},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InQuart, "InQuart", 0.0625f},
    {Ease::OutQuart, "OutQuart", 0.9375f},
    {Ease::InOutQuart, "InOutQuart", 0.5f},
    {Ease::InQuint, "InQuint", 0.03125f},
    {Ease::OutQuint, "OutQuint", 0.96875f},
    {Ease::InOutQuint, "InOutQuint", 0.5f},
    {Ease::InExpo, "InExpo", 0.03125f},
    {Ease::OutExpo, "OutExpo", 0.96875f},
    {Ease::InOutExpo, "InOutExpo", 0.5f},
    {Ease::InCirc, "InCirc", 1.0f - std::sqrt(0.75f)},
    {Ease::OutCirc, "OutCirc", std::sqrt(0.75f)},
    {Ease::InOutCirc, "InOutCirc", 0.5f},
    {Ease::InElastic, "InElastic", -1.0f / 64.0f},
    {Ease::OutElastic, "OutElastic", 1.0f + 1.0f / 64.0f},
    {Ease::InOutElastic, "InOutElastic", 0.5f},
    // (s + 1)/8 - s/4 with s = 1.70158
    {Ease::InBack, "InBack", -0.0876975f},
    {Ease::OutBack, "OutBack", 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::InBounce, "InBounce", 0.234375f},
    {Ease::OutBounce, "OutBounce", 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.5f},
};

TEST(TweenEase, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint)
{
    for (const EaseCase& c : EaseCases) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly, so a curve that reaches 0 or 1 with a rounding remainder
        // fails here. The midpoint gets a tolerance because several curves go through roots, sines
        // or powers.
        EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-5f);
        // Outside [0, 1] the progress is clamped.
        EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.0f);
    }
}

TEST(TweenEase, BackCurvesFollowTheirOvershoot)
{
    // With no overshoot the back curves are plain cubics.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);
    // A stronger overshoot dips further below the start.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, 3.0f), EvaluateEase(Ease::InBack, 0.3f));
    // Out-back passes its end on the way: the peak is above 1.
    float peak = 0.0f;
    // Samples the open interval in steps of 0.01. With s = 1.70158 the curve 1 + (s + 1)u^3 +
    // s*u^2, u = t - 1, peaks at u of about -0.42, so near t = 0.58 with a value of about 1.10,
    // which the two bounds below enclose.
    for (int i = 1; i < 100; ++i) peak = std::fmax(peak, EvaluateEase(Ease::OutBack, static_cast<float>(i) / 100.0f));
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
}

} // namespace

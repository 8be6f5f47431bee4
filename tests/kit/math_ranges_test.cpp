/*
 * Checks the small value types of the maths kit: float and integer ranges, a quadratic, and a
 * value that changes by steps. In the ranges, Evaluate goes from a fraction to a value, StepVal
 * goes back, and Rnd draws from engine::Random, which the tests seed first. IncrementValue takes
 * its clamp bounds from a RangeFloat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/math/Random.h"
#include "kit/math/IncrementValue.h"
#include "kit/math/QuadraticFunction.h"
#include "kit/math/RangeFloat.h"
#include "kit/math/RangeInteger.h"

using namespace Corvid;

namespace {

TEST(RangeFloat, EndsInEitherOrder)
{
    RangeFloat r(5.0f, 2.0f);
    EXPECT_EQ(r.Min(), 2.0f);
    EXPECT_EQ(r.Max(), 5.0f);
    // Evaluate runs from the first end to the second, not from low to high: 0.5 gives 5 + (2 - 5)
    // * 0.5 = 3.5. Fractions outside 0..1 are held at the ends.
    const std::pair<float, float> evaluate[] = {{0.0f, 5.0f}, {1.0f, 2.0f}, {2.0f, 2.0f}, {-1.0f, 5.0f}, {0.5f, 3.5f}};
    for (auto [i, expected] : evaluate) EXPECT_FLOAT_EQ(r.Evaluate(i), expected) << i;
    // StepVal is the inverse and is held to 0..1 as well: 3.5 gives (3.5 - 5) / (2 - 5) = 0.5,
    // while 9 lies beyond the first end and gives 0.
    const std::pair<float, float> step[] = {{5.0f, 0.0f}, {2.0f, 1.0f}, {3.5f, 0.5f}, {9.0f, 0.0f}, {-9.0f, 1.0f}};
    for (auto [x, expected] : step) EXPECT_FLOAT_EQ(r.StepVal(x), expected) << x;
    EXPECT_EQ(RangeFloat(1.0f, 1.0f).StepVal(7.0f), 0.0f);

    engine::Random::InitState(7);
    for (int n = 0; n < 500; ++n) {
        float v = r.Rnd();
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 5.0f);
    }
}

TEST(RangeFloat, Text)
{
    EXPECT_EQ(RangeFloat(1.5f, -2.0f).ToString(), "1.50 - -2.00");
    EXPECT_EQ(RangeFloat(0.25f, 3.0f).ToString(0), "0 - 3");
    EXPECT_EQ(RangeFloat(0.25f, 3.0f).ToString(3), "0.250 - 3.000");
}

TEST(RangeInteger, RndIncludesBothEnds)
{
    engine::Random::InitState(11);
    for (int n = 0; n < 50; ++n) EXPECT_EQ(RangeInteger(3, 3).Rnd(), 3);
    for (RangeInteger r : {RangeInteger(0, 2), RangeInteger(2, 0)}) {
        std::set<int> seen;
        for (int n = 0; n < 300; ++n) seen.insert(r.Rnd());
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    }
}

TEST(RangeInteger, EvaluateRoundsHalfToEvenThenHoldsAtTheEnds)
{
    struct Case {
        RangeInteger range;
        float i;
        float expected;
    };
    // For the ends 5 and 2, fraction 0 gives 5, which is not below a but is above b, so it becomes
    // 2. Fraction 1 gives 2, which is below a and becomes 5.
    const Case cases[] = {
        {{0, 10}, 0.25f, 2.0f}, // 2.5 -> 2
        {{0, 10}, 0.35f, 4.0f}, // 3.5 -> 4
        {{0, 10}, 0.33f, 3.0f},
        {{0, 10}, 7.0f, 10.0f},
        {{0, 10}, -1.0f, 0.0f},
        // Reversed ends: anything below a becomes a, else anything above b becomes b.
        {{5, 2}, 0.0f, 2.0f},
        {{5, 2}, 1.0f, 5.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.range.Evaluate(c.i), c.expected) << c.range.a << ".." << c.range.b << " at " << c.i;
    EXPECT_FLOAT_EQ(RangeInteger(0, 4).StepVal(1.0f), 0.25f);
    EXPECT_EQ(RangeInteger(4, 4).StepVal(1.0f), 0.0f);
    EXPECT_EQ(RangeInteger(3, -4).ToString(), "3 - -4");
}

TEST(QuadraticFunction, Roots)
{
    struct Case {
        QuadraticFunction f;
        bool neg;
        float expected; // NaN: no root
    };
    const float nan = std::nanf("");
    // neg chooses the minus sign before the square root, which is not always the smaller root: for
    // -x^2 + 9 the plus sign gives (0 + 6) / -2 = -3. With a = 0 a line is left, so 2x + 4 gives
    // -4 / 2 = -2.
    const Case cases[] = {
        {{0, 0, 4}, false, nan}, {{0, 2, 4}, false, -2.0f}, {{1, 0, -4}, false, 2.0f}, {{1, 0, -4}, true, -2.0f},
        {{1, 0, 4}, false, nan}, {{1, -3, 2}, false, 2.0f}, {{1, -3, 2}, true, 1.0f},  {{-1, 0, 9}, false, -3.0f},
    };
    for (const Case& c : cases) {
        float x = c.f.FindX(c.neg);
        // NaN is unequal even to itself, so a missing root needs isnan and not a comparison.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(x)) << c.f.ToString();
        else
            EXPECT_FLOAT_EQ(x, c.expected) << c.f.ToString() << " neg " << c.neg;
    }
    EXPECT_FLOAT_EQ(QuadraticFunction::FindX(1, 0, -4), 2.0f);
}

TEST(QuadraticFunction, CoefficientsForARootAndText)
{
    QuadraticFunction f(1.0f, 2.0f, -8.0f);
    EXPECT_FLOAT_EQ(f.Evaluate(2.0f), 0.0f);
    EXPECT_FLOAT_EQ(f.Evaluate(3.0f), 7.0f);
    // Each of these solves f(x) = 0 for one coefficient, given the other two and x. Here a is (-2
    // * 2 + 8) / 2^2 = 1.
    EXPECT_FLOAT_EQ(QuadraticFunction::FindA(2.0f, -8.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(QuadraticFunction::FindB(1.0f, -8.0f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(QuadraticFunction::FindC(1.0f, 2.0f, 2.0f), -8.0f);
    // At x = 0 the terms with a and b vanish, so neither can be solved for and the result is NaN.
    // c is still determined, as 0.
    EXPECT_TRUE(std::isnan(QuadraticFunction::FindA(2.0f, -8.0f, 0.0f)));
    EXPECT_TRUE(std::isnan(QuadraticFunction::FindB(1.0f, -8.0f, 0.0f)));
    EXPECT_FLOAT_EQ(QuadraticFunction::FindC(1.0f, 2.0f, 0.0f), 0.0f);
    EXPECT_EQ(QuadraticFunction(1.0f, -2.5f, 0.0f).ToString(), "f(x) = 1x^2 + -2.5x + 0");
}

IncrementValue Make(IncrementValue::Type type, float start, float delta, IncrementValue::ClampType clamp,
                    RangeFloat range)
{
    IncrementValue v;
    v.type = type;
    v.start = start;
    v.delta = delta;
    v.clampType = clamp;
    v.range = range;
    return v;
}

TEST(IncrementValue, StepsThenClamp)
{
    using T = IncrementValue::Type;
    using C = IncrementValue::ClampType;
    EXPECT_EQ(IncrementValue().clampType, C::Both);

    struct Case {
        IncrementValue value;
        std::vector<float> expected; // steps 0, 1, 2, ...
    };
    // Mult gives start * delta^step: 2, 6, 18, then 54 held at 20. Pow gives start^(delta * step),
    // so 2^4 = 16 is held at 10 although the range is written from 10 to 0. In the last row, with
    // 9 cast to both enums, start comes back unchanged and unclamped.
    const Case cases[] = {
        {Make(T::Mult, 2, 3, C::Max, {0, 20}), {2, 6, 18, 20}},
        {Make(T::Add, 1, -0.5f, C::Both, {0, 10}), {1, 0.5f, 0, 0}},
        {Make(T::Add, 1, 4, C::Min, {3, 100}), {3, 5, 9}},
        {Make(T::Add, 1, 4, C::None, {3, 5}), {1, 5, 9}},
        {Make(T::Pow, 2, 1, C::Both, {10, 0}), {1, 2, 4, 8, 10}},
        {Make(static_cast<T>(9), 2, 1, static_cast<C>(9), {10, 20}), {2, 2}},
    };
    for (const Case& c : cases)
        for (std::size_t step = 0; step < c.expected.size(); ++step)
            EXPECT_FLOAT_EQ(c.value.GetValue(static_cast<int>(step)), c.expected[step])
                << c.value.GetFormula() << " step " << step;
}

TEST(IncrementValue, Formula)
{
    using T = IncrementValue::Type;
    using C = IncrementValue::ClampType;
    // Single spaces throughout, as the formula reads.
    const std::pair<IncrementValue, const char*> cases[] = {
        {Make(T::Add, 1, -0.5f, C::Both, {0, 10}), "f(x) = 1 - 0.5*x , 0 <= f(x) <= 10"},
        {Make(T::Add, 1.25f, 2, C::Min, {3, -1}), "f(x) = 1.25 + 2*x , -1 <= f(x)"},
        {Make(T::Mult, 2, 3, C::Max, {20, 0}), "f(x) = 2 * 3^x , f(x) <= 20"},
        {Make(T::Pow, 2, 1.5f, C::None, {0, 1}), "f(x) = 2 ^ (1.5*x) "},
        {Make(static_cast<T>(7), 2, 1.5f, C::None, {0, 1}), "f(x) = 2   "},
    };
    // The text must match exactly, spaces included: without a clamp one space stays at the end,
    // and for the type cast from 7 three spaces follow the start value.
    for (const auto& [value, expected] : cases) EXPECT_EQ(value.GetFormula(), expected);
}

} // namespace

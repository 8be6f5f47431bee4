/*
 * Checks the helpers in MathUtils and MathExtensions: wrapping of integers, projection on a line,
 * Catmull-Rom positions, SHA-256 text, snapping to steps and component-wise products. Computed
 * positions are compared through ExpectNear with a small tolerance, whereas the products must
 * match exactly.
 */
#include <gtest/gtest.h>

#include <climits>

#include "kit/math/MathExtensions.h"
#include "kit/math/MathUtils.h"

using engine::Vector2;
using engine::Vector3;
using namespace Corvid;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(MathUtils, Repeat)
{
    struct Case {
        int value, count, expected;
    };
    // Unlike the % operator, Repeat stays in 0..count - 1 for negative values: -5 % 3 is -2, and
    // adding 3 gives 1. A count of zero or less gives 0. In the last row INT_MIN % INT_MAX is -1,
    // which becomes INT_MAX - 1.
    const Case cases[] = {
        {-1, 4, 3}, {9, 4, 1},  {-5, 3, 1}, {5, 0, 0}, {5, -2, 0},
        {0, 3, 0},  {-3, 3, 0}, {-4, 3, 2}, {2, 3, 2}, {INT_MIN, INT_MAX, INT_MAX - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathUtils::Repeat(c.value, c.count), c.expected) << c.value << " % " << c.count;
}

TEST(MathUtils, LineProjection)
{
    Vector3 point(3, 4, 0);
    // The arguments are the point, a point on the line and the line's direction, which need not
    // have length 1. A zero direction gives the line's own point.
    ExpectNear(MathUtils::ProjectPointOnLine(point, {0, 0, 0}, {2, 0, 0}), {3, 0, 0});
    ExpectNear(MathUtils::ProjectPointOnLine(point, {1, 1, 1}, {0, 0, -5}), {1, 1, 0});
    ExpectNear(MathUtils::ProjectPointOnLine(point, {1, 1, 1}, {0, 0, 0}), {1, 1, 1});
    // This is the vector from the point to its projection: (3, 0, 0) - (3, 4, 0).
    ExpectNear(MathUtils::PointToLine(point, {0, 0, 0}, {2, 0, 0}), {0, -4, 0});
}

TEST(MathUtils, CatmullRomPassesThroughTheInnerPoints)
{
    // Only p3 has a z, so at t = 0.5 the expected z is 0.5 * (3 * 0.125 - 3 * 0.25) = -0.1875.
    Vector3 p0(-1, 0, 0), p1(0, 0, 0), p2(1, 2, 0), p3(2, 2, 3);
    ExpectNear(MathUtils::GetCatmullRomPosition(0.0f, p0, p1, p2, p3), p1, "t=0");
    ExpectNear(MathUtils::GetCatmullRomPosition(1.0f, p0, p1, p2, p3), p2, "t=1");
    // Evenly spaced points on a line stay on it, at the linear position.
    ExpectNear(MathUtils::GetCatmullRomPosition(0.25f, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}), {1.25f, 0, 0});
    // 0.5 * (2p1 + (p2-p0)t + (2p0-5p1+4p2-p3)t^2 + (-p0+3p1-3p2+p3)t^3) at t = 0.5
    ExpectNear(MathUtils::GetCatmullRomPosition(0.5f, p0, p1, p2, p3), {0.5f, 1.0f, -0.1875f});
}

TEST(MathUtils, Sha256Text)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"caf\xc3\xa9", "850f7dc43910ff890f8879c0ed26fe697c93a067ad93a7d50f466a7028a9bf4e"},
    };
    for (auto [text, hex] : cases) {
        EXPECT_EQ(MathUtils::HashSHA256(text), hex);
        EXPECT_EQ(MathUtils::FastHashString(text), hex);
    }
    // The reused digest context starts clean every time.
    EXPECT_EQ(MathUtils::HashSHA256("abc"), MathUtils::HashSHA256(std::string("abc")));
}

TEST(MathUtils, StepSnap)
{
    struct Case {
        float from, to, value;
        int steps;
        float expected;
    };
    // steps counts the points, both ends included, so 3 steps over 0..10 allow 0, 5 and 10. For
    // 3.75, k = 3.75 / 5 = 0.75 rounds to 1 and gives 5. From 10 to 0 in 5 steps the spacing is
    // -2.5, so 6 gives k = 1.6, which rounds to 2 and lands on 5.
    const Case cases[] = {
        {0, 10, 2.4f, 3, 0},  {0, 10, 2.5f, 3, 0}, // k = 0.5 rounds to the even step 0
        {0, 10, 7.5f, 3, 10},                      // k = 1.5 rounds to 2
        {0, 10, 3.75f, 3, 5}, {0, 10, -5, 3, 0},   {0, 10, 15, 3, 10},
        {10, 0, 1, 5, 0},     {10, 0, 6, 5, 5},    {0, 10, 7, 1, 0}, // one step: the only point
        {3, 10, 7, 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MathUtils::StepSnap(c.from, c.to, c.value, c.steps), c.expected)
            << c.value << " in " << c.from << ".." << c.to << " steps " << c.steps;
}

TEST(MathExtensions, ComponentWiseProducts)
{
    EXPECT_EQ(MathExtensions::Mult(Vector3(1, 2, 3), 1, 0, 1), Vector3(1, 0, 3));
    EXPECT_EQ(MathExtensions::Mult(Vector3(10, 20, 30), 0, 1, 0), Vector3(0, 20, 0));
    EXPECT_EQ(MathExtensions::Mult(Vector3(1, 2, 3), Vector3(-1, 2, 0.5f)), Vector3(-1, 4, 1.5f));
    EXPECT_EQ(MathExtensions::Mult(Vector2(3, 4), 2, 0), Vector2(6, 0));
    EXPECT_EQ(MathExtensions::Mult(Vector2(3, 4), Vector2(-1, 0.5f)), Vector2(-3, 2));
}

} // namespace

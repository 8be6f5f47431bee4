/*
 * Solves a quadratic for a root, or for the one coefficient that makes a given x a root, with NaN
 * for no answer.
 */
#include "kit/math/QuadraticFunction.h"

#include <cmath>
#include <limits>

#include "engine/text/Format.h"

namespace Corvid {

namespace {
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
}

float QuadraticFunction::FindX(bool neg) const
{
    if (a == 0.0f) return b == 0.0f ? NaN : -c / b;
    float d = b * b + (-4.0f * a) * c;
    if (d < 0.0f) return NaN;
    float s = neg ? -1.0f : 1.0f;
    // For a = 1, b = -3, c = 2, d is 1 and the result is 2, or 1 with neg; a negative a swaps
    // which root is larger.
    return (s * std::sqrt(d) - b) / (2.0f * a);
}

std::string QuadraticFunction::ToString() const { return engine::Format("f(x) = {0}x^2 + {1}x + {2}", a, b, c); }

float QuadraticFunction::FindA(float b, float c, float x) { return x == 0.0f ? NaN : -b / x - c / (x * x); }

float QuadraticFunction::FindB(float a, float c, float x) { return x == 0.0f ? NaN : -(a * x) - c / x; }

float QuadraticFunction::FindC(float a, float b, float x) { return -(a * x * x) - b * x; }

} // namespace Corvid

#pragma once
#include <string>

namespace Corvid {

/// f(x) = a·x² + b·x + c, editable in configuration assets.
struct QuadraticFunction {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;

    constexpr QuadraticFunction() = default;
    constexpr QuadraticFunction(float aa, float bb, float cc) : a(aa), b(bb), c(cc) {}

    float Evaluate(float x) const { return (a * x * x + b * x) + c; }
    /// A root of f: (√D − b) / 2a, or (−√D − b) / 2a with `neg`; for a = 0 the root of the line;
    /// NaN when there is none.
    float FindX(bool neg) const;
    std::string ToString() const;

    /// The a (b, c) for which x is a root given the other two coefficients; NaN when x = 0 for a and b.
    static float FindA(float b, float c, float x);
    static float FindB(float a, float c, float x);
    static float FindC(float a, float b, float x);
    static float FindX(float a, float b, float c) { return QuadraticFunction(a, b, c).FindX(false); }
};

} // namespace Corvid

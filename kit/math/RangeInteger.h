#pragma once
#include <string>

namespace Corvid {

/// An integer range stored as its two ends, in either order.
struct RangeInteger {
    int a = 0;
    int b = 0;

    constexpr RangeInteger() = default;
    constexpr RangeInteger(int aa, int bb) : a(aa), b(bb) {}

    int Min() const { return a < b ? a : b; }
    int Max() const { return a < b ? b : a; }
    /// Uniform in [Min, Max], both ends included.
    int Rnd() const;
    /// The interpolation from a to b at i (clamped to [0, 1]) rounded half to even, then held at
    /// a when below it, else at b when above it.
    float Evaluate(float i) const;
    /// Where x lies from a to b, clamped to [0, 1]; 0 when a equals b.
    float StepVal(float x) const;
    /// "a - b".
    std::string ToString() const;
};

} // namespace Corvid

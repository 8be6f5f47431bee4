#pragma once
#include <string>

namespace Corvid {

/// A float range stored as its two ends, in either order, as configuration assets edit it.
struct RangeFloat {
    float a = 0.0f;
    float b = 0.0f;

    constexpr RangeFloat() = default;
    constexpr RangeFloat(float aa, float bb) : a(aa), b(bb) {}

    float Min() const { return a < b ? a : b; }
    float Max() const { return a < b ? b : a; }
    /// Uniform in [Min, Max], both ends included.
    float Rnd() const;
    /// From a (i = 0) to b (i = 1), i clamped to [0, 1].
    float Evaluate(float i) const;
    /// Where x lies from a to b, clamped to [0, 1]; 0 when a equals b.
    float StepVal(float x) const;
    /// "a - b" with `decs` (0 to 99) decimals each.
    std::string ToString(int decs) const;
    std::string ToString() const { return ToString(2); }
};

} // namespace Corvid

#pragma once
#include <string>

#include "kit/math/RangeFloat.h"

namespace Corvid {

/// A value that grows with a step count (a level, a wave), then is held within a range.
class IncrementValue {
public:
    enum class Type { Add = 0, Mult = 1, Pow = 2 };
    enum class ClampType { None = 0, Min = 1, Max = 2, Both = 3 };

    Type type = Type::Add;
    float start = 0.0f;
    float delta = 0.0f;
    ClampType clampType = ClampType::Both;
    RangeFloat range;

    /// Add: start + delta·n; Mult: start·delta^n; Pow: start^(delta·n); then clamped.
    float GetValue(int incre) const;
    float ClampValue(float val) const;
    /// e.g. "f(x) = 1 - 0.5*x  , 0 <= f(x) <= 10".
    std::string GetFormula() const;
};

} // namespace Corvid

/*
 * Computes a value from a step count by one of three growth laws and holds it to a range. GetValue
 * applies the law and passes the result through ClampValue; GetFormula spells out the same law and
 * bounds as text, so the switches must stay in step.
 */
#include "kit/math/IncrementValue.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Format.h"

namespace Corvid {

float IncrementValue::GetValue(int incre) const
{
    float n = static_cast<float>(incre);
    float value = start;
    // With start 2, delta 3 and incre 2, Add gives 8, Mult gives 18 and Pow gives 2^6 = 64, before
    // clamping.
    switch (type) {
    case Type::Add: value = start + delta * n; break;
    case Type::Mult: value = start * std::pow(delta, n); break;
    case Type::Pow: value = std::pow(start, delta * n); break;
    }
    return ClampValue(value);
}

float IncrementValue::ClampValue(float val) const
{
    switch (clampType) {
    case ClampType::None: return val;
    case ClampType::Min: return std::max(val, range.Min());
    case ClampType::Max: return std::min(val, range.Max());
    // std::clamp needs its low bound not above the high one, which Min and Max give whichever end
    // of the range is stored first.
    case ClampType::Both: return std::clamp(val, range.Min(), range.Max());
    }
    return val;
}

std::string IncrementValue::GetFormula() const
{
    const std::string fx = "f(x)";
    auto text = [](float v) { return engine::Format("{0}", v); };
    std::string op;
    std::string term;
    switch (type) {
    case Type::Add:
        // The operator carries the sign, so the term takes the magnitude: delta -0.5 reads "-
        // 0.5*x".
        op = delta > 0.0f ? "+" : "-";
        term = text(std::fabs(delta)) + "*x";
        break;
    case Type::Mult:
        op = "*";
        term = text(delta) + "^x";
        break;
    case Type::Pow:
        op = "^";
        term = "(" + text(delta) + "*x)";
        break;
    }
    std::string bounds;
    switch (clampType) {
    case ClampType::None: break;
    // The pattern's own space comes before the bounds, so they start at the comma.
    case ClampType::Min: bounds = ", " + text(range.Min()) + " <= " + fx; break;
    case ClampType::Max: bounds = ", " + fx + " <= " + text(range.Max()); break;
    case ClampType::Both: bounds = ", " + text(range.Min()) + " <= " + fx + " <= " + text(range.Max()); break;
    }
    return engine::Format("{0} = {1} {2} {3} {4}", fx, start, op, term, bounds);
}

} // namespace Corvid

/*
 * Draws from, interpolates and prints an integer range, doing the interpolation in float.
 */
#include "kit/math/RangeInteger.h"

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/text/Format.h"

namespace Corvid {

// The integer Range leaves out its upper bound, so one is added to let Max be drawn; Max must stay
// below the largest int.
int RangeInteger::Rnd() const { return engine::Random::Range(Min(), Max() + 1); }

float RangeInteger::Evaluate(float i) const
{
    float value = engine::Mathf::Round(engine::Mathf::Lerp(static_cast<float>(a), static_cast<float>(b), i));
    if (value < static_cast<float>(a)) return static_cast<float>(a);
    if (value > static_cast<float>(b)) return static_cast<float>(b);
    return value;
}

float RangeInteger::StepVal(float x) const
{
    return engine::Mathf::InverseLerp(static_cast<float>(a), static_cast<float>(b), x);
}

std::string RangeInteger::ToString() const { return engine::Format("{0} - {1}", a, b); }

} // namespace Corvid

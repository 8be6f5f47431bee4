/*
 * Draws from, interpolates and prints a range; only the draw puts the two ends in order first.
 */
#include "kit/math/RangeFloat.h"

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/text/Format.h"

namespace Corvid {

float RangeFloat::Rnd() const { return engine::Random::Range(Min(), Max()); }

float RangeFloat::Evaluate(float i) const { return engine::Mathf::Lerp(a, b, i); }

float RangeFloat::StepVal(float x) const { return engine::Mathf::InverseLerp(a, b, x); }

std::string RangeFloat::ToString(int decs) const
{
    // The inner call builds the pattern: decs 2 gives "{0:f2} - {1:f2}".
    return engine::Format(engine::Format("{{0:f{0}}} - {{1:f{0}}}", decs), a, b);
}

} // namespace Corvid

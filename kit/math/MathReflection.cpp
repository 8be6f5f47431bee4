// The kit's value types as configuration assets store them (fields by name).
#include "engine/reflect/Reflect.h"
#include "kit/math/IncrementValue.h"
#include "kit/math/QuadraticFunction.h"
#include "kit/math/RangeFloat.h"
#include "kit/math/RangeInteger.h"

namespace Corvid {

// The quoted names are the stored keys, so a member can be renamed while a changed string would no
// longer match assets saved under the old one.
REFLECT_VALUE_TYPE(RangeFloat) { type.Field("a", &RangeFloat::a).Field("b", &RangeFloat::b); }

REFLECT_VALUE_TYPE(RangeInteger) { type.Field("a", &RangeInteger::a).Field("b", &RangeInteger::b); }

REFLECT_VALUE_TYPE(QuadraticFunction)
{
    type.Field("a", &QuadraticFunction::a).Field("b", &QuadraticFunction::b).Field("c", &QuadraticFunction::c);
}

// A new enumerator needs an entry here and a case in the switches of GetValue and GetFormula.
REFLECT_ENUM(IncrementValue::Type)
{
    type.Value("Add", IncrementValue::Type::Add)
        .Value("Mult", IncrementValue::Type::Mult)
        .Value("Pow", IncrementValue::Type::Pow);
}

// ClampValue and GetFormula switch over these same values, so an added one belongs in all three
// places.
REFLECT_ENUM(IncrementValue::ClampType)
{
    type.Value("None", IncrementValue::ClampType::None)
        .Value("Min", IncrementValue::ClampType::Min)
        .Value("Max", IncrementValue::ClampType::Max)
        .Value("Both", IncrementValue::ClampType::Both);
}

REFLECT_VALUE_TYPE(IncrementValue)
{
    // The descriptor called type comes from the macro and is distinct from the member
    // IncrementValue::type.
    type.Field("type", &IncrementValue::type)
        .Field("start", &IncrementValue::start)
        .Field("delta", &IncrementValue::delta)
        .Field("clampType", &IncrementValue::clampType)
        .Field("range", &IncrementValue::range);
}

} // namespace Corvid

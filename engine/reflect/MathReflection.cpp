// Math value types in the reflection registry, so that assets can hold them.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_VALUE_TYPE(Vector4)
{
    type.Field("x", &Vector4::x).Field("y", &Vector4::y).Field("z", &Vector4::z).Field("w", &Vector4::w);
}

REFLECT_VALUE_TYPE(Keyframe)
{
    type.Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
}

REFLECT_VALUE_TYPE(AnimationCurve) { type.Property("Keys", &AnimationCurve::Keys, &AnimationCurve::SetKeys); }

} // namespace engine

/*
 * Swings the angles around a recorded rest along a sine wave. Enabling records the rest and
 * restarts the phase; disabling restores it.
 */
#include "framework/ui/Tilter.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"

namespace Corvid {

void Tilter::Refresh()
{
    cachedEul = Target()->LocalEulerAngles();
    t = 0.0f;
}

void Tilter::OnEnable() { Refresh(); }

void Tilter::Update()
{
    // At speed 30 a full swing takes 360 / 30 = 12 s, and the first peak, `range` degrees out,
    // comes at 3 s.
    const float degrees = t * speed;
    Target()->SetLocalEulerAngles(cachedEul + axis * (range * std::sin(degrees * engine::Mathf::Deg2Rad)));
    t += engine::Time::DeltaTime();
}

void Tilter::OnDisable() { Target()->SetLocalEulerAngles(cachedEul); }

REFLECT_TYPE(Tilter, engine::Component)
{
    type.Field("target", &Tilter::target)
        .Field("axis", &Tilter::axis)
        .Field("range", &Tilter::range)
        .Field("speed", &Tilter::speed)
        .Method("Refresh", &Tilter::Refresh);
}

} // namespace Corvid

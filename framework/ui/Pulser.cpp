/*
 * Adds a rising and falling share of `scale` to the resting scale on each update. Enabling
 * captures the rest and restarts the phase, and disabling restores it; calling Refresh in
 * mid-pulse takes the size of that moment as the new rest.
 */
#include "framework/ui/Pulser.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"

namespace Corvid {

void Pulser::Refresh()
{
    cachedScale = Target()->LocalScale();
    t = 0.0f;
}

void Pulser::OnEnable() { Refresh(); }

void Pulser::Update()
{
    // PingPong climbs for half of `time` and falls for the other half: with 0.8 it turns at 0.4 s.
    const float k = std::min(engine::Mathf::PingPong(t, time * 0.5f), 1.0f);
    Target()->SetLocalScale(cachedScale + scale * k);
    t += engine::Time::DeltaTime();
}

void Pulser::OnDisable() { Target()->SetLocalScale(cachedScale); }

REFLECT_TYPE(Pulser, engine::Component)
{
    type.Field("target", &Pulser::target)
        .Field("scale", &Pulser::scale)
        .Field("time", &Pulser::time)
        .Method("Refresh", &Pulser::Refresh);
}

} // namespace Corvid

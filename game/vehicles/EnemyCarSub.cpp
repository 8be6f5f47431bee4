#include "game/vehicles/EnemyCarSub.h"

#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "game/vehicles/EnemyCar.h"

REFLECT_TYPE(EnemyCarSub, engine::Component)
{
    type.Field("car", &EnemyCarSub::car).Field("firstVisibleTime", &EnemyCarSub::firstVisibleTime);
}

namespace {
// A car counts as gone from the far view only after it was on screen this long.
constexpr float MinSeenSeconds = 1.5f;
} // namespace

void EnemyCarSub::OnBecameVisible()
{
    if (firstVisibleTime < 0.0f) firstVisibleTime = static_cast<float>(engine::Time::TimeSinceStart());
}

void EnemyCarSub::OnBecameInvisible()
{
    if (firstVisibleTime <= 0.0f) return;
    if (static_cast<float>(engine::Time::TimeSinceStart()) - firstVisibleTime < MinSeenSeconds) return;
    if (EnemyCar* c = car.Get()) c->isOutOfFarView = true;
}

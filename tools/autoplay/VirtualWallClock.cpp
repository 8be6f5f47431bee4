/*
 * Gives ad pacing and analytics a time that starts at the real date and then advances with the
 * engine's clock. Install fixes the start before handing out both readers.
 */
#include "tools/autoplay/VirtualWallClock.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "kit/time/TimeUtils.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"

namespace {

std::int64_t startTicks = 0;

// Without an engine both readers stand still at the start time.
double SinceStart() { return engine::Engine::HasCurrent() ? engine::Time::RealtimeSinceStartup() : 0.0; }

std::int64_t Ticks()
{
    return startTicks + static_cast<std::int64_t>(std::llround(SinceStart() * TimeUtils::TicksPerSecond));
}

} // namespace

void VirtualWallClock::Install()
{
    startTicks = TimeUtils::CurrentTicks();
    Mediation::SetClock(&VirtualWallClock::Seconds);
    Analytics::SetClock(&Ticks);
}

double VirtualWallClock::Seconds()
{
    return static_cast<double>(startTicks) / TimeUtils::TicksPerSecond + SinceStart();
}

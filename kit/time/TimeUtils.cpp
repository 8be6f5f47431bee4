#include "kit/time/TimeUtils.h"

#include <chrono>
#include <ctime>

std::int64_t TimeUtils::CurrentTicks()
{
    // Local time is UTC plus the zone's offset at this moment (daylight saving included).
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::int64_t offsetSeconds = local.tm_gmtoff;
    auto localNow = std::chrono::local_time<std::chrono::system_clock::duration>(now.time_since_epoch()) +
                    std::chrono::seconds(offsetSeconds);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(localNow - Epoch).count() / 100;
}

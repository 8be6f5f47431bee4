#pragma once
#include <chrono>
#include <cstdint>

/// The wall clock of ad pacing, play time, retention and the haptic rate limit. It follows the
/// device clock (local time), so setting the clock moves it.
class TimeUtils {
public:
    /// 1970-01-01 00:00 in local time: the origin of the ticks below.
    static constexpr std::chrono::local_seconds Epoch{};
    /// Ticks of 100 ns from 1970-01-01 00:00 local time to the local date and time now.
    static std::int64_t CurrentTicks();
    static double CurrentSeconds() { return static_cast<double>(CurrentTicks()) / 10000000.0; }
    static constexpr std::int64_t TicksPerSecond = 10000000;
};

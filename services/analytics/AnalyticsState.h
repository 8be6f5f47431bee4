#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/routine/Routine.h"
#include "services/analytics/Analytics.h"

namespace analytics_detail {

/// The facade's process-wide state, shared by its source files.
struct AnalyticsState {
    bool isInitialized = false;
    bool facebookReady = false;
    int initFinishFlags = 0;
    int initializedFlags = 0;
    std::function<void()> initCompleteCallback;
    double lastResumeSeconds = 0.0;
    Analytics::Text trackingLevel;
    float levelPlayedTime = 0.0f;
    int levelTimePlayedReportedIndex = 0;
    engine::RoutineHandle levelClock;

    // Stored counters, read on first use.
    std::optional<float> timePlayedSeconds;
    std::optional<std::int64_t> installTimeTicks;
    std::optional<int> daysRetainedReported;
    std::optional<int> timePlayedReported;

    Analytics::Clock clock = nullptr;
};

AnalyticsState& State();

} // namespace analytics_detail

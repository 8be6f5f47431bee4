#pragma once
#include <cstdint>

#include "services/analytics/Analytics.h"

/// How a level of this game names itself to analytics: "005" for index 4, the app's version and
/// "00005" as the two progression levels.
class AnalyticsLevel : public Analytics::ILevel {
public:
    explicit AnalyticsLevel(int level) : level(level) {}

    int level; // zero-based index

    Analytics::Text AnalyticsID() const override;
    Analytics::Text GA_Progress01() const override;
    Analytics::Text GA_Progress02() const override;
    Analytics::Text GA_Progress03() const override { return std::nullopt; }

    /// The level number shown to players and services: index + 1.
    static std::int64_t Number(int level) { return static_cast<std::int64_t>(level) + 1; }
};

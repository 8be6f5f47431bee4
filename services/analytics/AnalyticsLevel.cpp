/*
 * Turns the zero-based index into padded text by way of Number, so index 4 becomes "005" and
 * "00005".
 */
#include "services/analytics/AnalyticsLevel.h"

#include "bridge/native/Utils.h"
#include "engine/text/Format.h"

Analytics::Text AnalyticsLevel::AnalyticsID() const { return engine::Format("{0:000}", Number(level)); }

Analytics::Text AnalyticsLevel::GA_Progress01() const { return Utils::GetAppVersionName(); }

Analytics::Text AnalyticsLevel::GA_Progress02() const { return engine::Format("{0:00000}", Number(level)); }

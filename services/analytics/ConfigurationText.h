#pragma once
#include <string>

#include "services/analytics/IConfiguration.h"

namespace configuration_detail {

/// "[Name: Mode=1, InterstitialFrequency=1, InterstitialInterval=120, Tag=]" with `modeLabel` in
/// place of "Mode"; absent values print as empty text.
std::string Describe(const std::string& name, const std::string& modeLabel, const IConfiguration& config);

} // namespace configuration_detail

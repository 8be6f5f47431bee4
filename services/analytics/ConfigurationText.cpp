/*
 * Renders a configuration as one log line, reading it through the interface so that the local and
 * remote sources share the format.
 */
#include "services/analytics/ConfigurationText.h"

#include "engine/text/Format.h"

namespace configuration_detail {

namespace {

// Tests for presence, not for zero: a value of 0 prints as "0".
std::string Text(const std::optional<int>& value) { return value ? std::to_string(*value) : std::string(); }

} // namespace

std::string Describe(const std::string& name, const std::string& modeLabel, const IConfiguration& config)
{
    return engine::Format("[{0}: {1}={2}, InterstitialFrequency={3}, InterstitialInterval={4}, Tag={5}]", name,
                          modeLabel, Text(config.Mode()), Text(config.InterstitialFrequency()),
                          Text(config.InterstitialInterval()), config.Tag().value_or(""));
}

} // namespace configuration_detail

/*
 * Builds a log line from a message and an optional tag, then hands it to the engine log at the
 * caller's level.
 */
#include "kit/base/SuperLog.h"

namespace Corvid {

std::string SuperLog::Compose(const std::string& message, const std::string& prefix,
                              std::optional<engine::Color> prefixColor)
{
    // Tested before the colour, so a colour given without a prefix adds no markup.
    if (prefix.empty()) return message;
    if (prefixColor) return "<color=#" + prefixColor->ToHexRGB() + ">" + prefix + ": </color>" + message;
    return prefix + message;
}

void SuperLog::Log(const std::string& message, const engine::Object* /*context*/, const std::string& prefix,
                   std::optional<engine::Color> prefixColor, engine::LogLevel output)
{
    engine::Log::Write(output, Compose(message, prefix, prefixColor));
}

} // namespace Corvid

#pragma once
#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/Color.h"

namespace engine {
class Object;
}

namespace Corvid {

/// Gameplay logging with a coloured tag in front of the message.
class SuperLog {
public:
    /// "<color=#RRGGBB>prefix: </color>message" with a colour, "prefix: message" without one, the
    /// message alone without a prefix. `context` names the object the line is about (unused by the
    /// desktop log, kept for the call sites).
    static void Log(const std::string& message, const engine::Object* context = nullptr, const std::string& prefix = "",
                    std::optional<engine::Color> prefixColor = std::nullopt,
                    engine::LogLevel output = engine::LogLevel::Info);
    static std::string Compose(const std::string& message, const std::string& prefix,
                               std::optional<engine::Color> prefixColor);
};

} // namespace Corvid

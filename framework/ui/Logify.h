#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Value.h"

namespace Tandem {

/// Builds up a log message from event slots and writes it out (debugging a scene's wiring).
class Logify : public engine::Component {
public:
    const char* TypeName() const override { return "Logify"; }

    std::string clearFormat = "{0}";
    std::string separator = "\n";
    std::string msg;

    /// msg = clearFormat with the value.
    void Clear(const engine::Value& data);
    /// msg = msg + separator + the value's text (the separator also when msg is empty).
    void Append(const engine::Value& data);
    /// Appends, then writes msg to the log.
    void Out(const engine::Value& data);
    /// Writes the value's text to the log.
    void Log(const engine::Value& data);
};

} // namespace Tandem

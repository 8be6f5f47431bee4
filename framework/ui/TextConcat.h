#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Value.h"

namespace Tandem {

/// Builds up a label's text from event slots: Clear sets it, Append adds a line.
class TextConcat : public engine::Component {
public:
    const char* TypeName() const override { return "TextConcat"; }

    std::string separator = "\n";

    void Clear(const engine::Value& data);
    /// The old text, the separator unless the old text is empty, then the value's text.
    void Append(const engine::Value& txt);
};

} // namespace Tandem

#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/text/Format.h"

namespace engine {
class Text;
}

namespace Corvid {

/// Fills a label from a template: Set(values) shows `replaceTemplate` formatted with them ("{0}" is
/// the first), Set() the template itself.
class TextSetter : public engine::Component {
public:
    const char* TypeName() const override { return "TextSetter"; }

    std::string replaceTemplate;

    void Set(const std::vector<engine::FormatArg>& values = {});
    template <typename... Args> void Set(const Args&... values) { Set({engine::FormatArg(values)...}); }
    /// For data bindings: the template filled with one value's text.
    void SetValue(const std::string& value) { Set(value); }
    /// The label on the same object (found once and kept); none without one.
    engine::Text* text();

private:
    engine::Ref<engine::Text> label;
};

} // namespace Corvid

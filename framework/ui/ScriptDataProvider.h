#pragma once
#include <string>

#include "framework/ui/StaticDataProvider.h"

namespace Tandem {

/// Provides the static members of any registered type, named by `type` ("Settings",
/// "QualitySettings"); none when the text is empty or names no type.
class ScriptDataProvider : public StaticDataProvider {
public:
    const char* TypeName() const override { return "ScriptDataProvider"; }

    std::string type;

protected:
    const engine::TypeInfo* StaticType() const override;
};

} // namespace Tandem

#pragma once
#include "framework/ui/StaticDataProvider.h"

namespace Tandem {

/// Provides the framework's stored settings (`Tandem::Settings`: switches, volumes, gold, level…).
class SettingDataProvider : public StaticDataProvider {
public:
    const char* TypeName() const override { return "SettingDataProvider"; }

protected:
    const engine::TypeInfo* StaticType() const override;
};

} // namespace Tandem

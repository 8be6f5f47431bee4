#pragma once
#include "framework/ui/StaticDataProvider.h"

namespace Tandem {

/// Provides the engine's graphics quality settings.
class QualitySettingDataProvider : public StaticDataProvider {
public:
    const char* TypeName() const override { return "QualitySettingDataProvider"; }

protected:
    const engine::TypeInfo* StaticType() const override;
};

} // namespace Tandem

#pragma once
#include "framework/ui/StaticDataProvider.h"

namespace Tandem {

/// Provides the app's fixed facts (`Global`: AppID, AppStoreLink, the segment constants).
class ConstantDataProvider : public StaticDataProvider {
public:
    const char* TypeName() const override { return "ConstantDataProvider"; }

protected:
    const engine::TypeInfo* StaticType() const override;
};

} // namespace Tandem

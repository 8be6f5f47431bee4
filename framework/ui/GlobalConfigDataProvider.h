#pragma once
#include "framework/ui/DataProvider.h"

namespace Tandem {

/// Provides the global configuration asset ("GlobalConfig"); never announces a change.
class GlobalConfigDataProvider : public DataProvider {
public:
    const char* TypeName() const override { return "GlobalConfigDataProvider"; }

    engine::TypeDesc GetDataType() const override;
    /// The asset, or none when it is missing.
    engine::Value GetData() const override;
};

} // namespace Tandem

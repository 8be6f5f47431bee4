#pragma once
#include "engine/resources/AnyRef.h"
#include "framework/ui/DataProvider.h"

namespace Tandem {

/// Provides an engine object set in the asset (a component, a configuration asset, …); setting
/// `Data` announces the new value.
class ObjectDataProvider : public DataProvider {
public:
    const char* TypeName() const override { return "ObjectDataProvider"; }

    engine::AnyRef data;

    const engine::AnyRef& Data() const { return data; }
    void SetData(engine::AnyRef value);

    engine::TypeDesc GetDataType() const override;
    engine::Value GetData() const override { return data.ToValue(); }
};

} // namespace Tandem

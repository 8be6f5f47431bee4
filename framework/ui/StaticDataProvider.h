#pragma once
#include "framework/ui/DataProvider.h"

namespace Tandem {

/// Provides the static members of a type: there is no data object, so binding paths start with a
/// static member. Never announces a change.
class StaticDataProvider : public DataProvider {
public:
    engine::Value GetData() const override { return {}; }
    engine::TypeDesc GetDataType() const override { return engine::TypeDesc(engine::TypeKind::Struct, StaticType()); }

protected:
    /// The type whose static members are provided; none when unknown.
    virtual const engine::TypeInfo* StaticType() const = 0;
};

} // namespace Tandem

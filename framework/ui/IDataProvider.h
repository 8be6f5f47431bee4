#pragma once
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"
#include "kit/events/Delegate.h"

namespace Tandem {

/// Something data bindings read from: a data object (or none, for providers of static members),
/// the type whose members binding paths name, and a notification when the data changes.
class IDataProvider {
public:
    /// A change: the provider and its new data.
    using DataChangedHandler = Corvid::Delegate<void(IDataProvider*, const engine::Value&)>;

    virtual ~IDataProvider() = default;
    virtual void SubscribeDataChanged(DataChangedHandler handler) = 0;
    virtual void UnsubscribeDataChanged(const DataChangedHandler& handler) = 0;
    /// The type whose members the paths name; its `type` may be none.
    virtual engine::TypeDesc GetDataType() const = 0;
    /// The data object; none for providers of static members.
    virtual engine::Value GetData() const = 0;

protected:
    IDataProvider() = default;
    IDataProvider(const IDataProvider&) = default;
    IDataProvider& operator=(const IDataProvider&) = default;
};

} // namespace Tandem

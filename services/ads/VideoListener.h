#pragma once
#include <any>
#include <optional>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"
#include "engine/ui/UiEvent.h"
#include "framework/events/EventType.h"
#include "framework/ui/IDataProvider.h"
#include "services/ads/AdEvent.h"

/// Mirrors whether a rewarded video is ready, for data binding and for whatever is bound to
/// `listener` (a button offering a video appears and disappears with it). Follows the facade only
/// while enabled; enabled again, it reads the availability at once.
///
/// It is a data provider (the data is the availability as a bool): the change event, GetData and
/// GetDataType are the provider's operations.
class VideoListener : public engine::Component, public Tandem::IDataProvider {
public:
    using Listener = engine::ValueEvent<bool>;
    /// A change: the provider and its new data.
    using DataChangedEvent = AdEvent<Tandem::IDataProvider*, const engine::Value&>;

    const char* TypeName() const override { return "VideoListener"; }

    DataChangedEvent& OnDataChangedEvent() { return dataChanged; }
    void SubscribeDataChanged(DataChangedHandler handler) override { dataChanged.Add(handler); }
    void UnsubscribeDataChanged(const DataChangedHandler& handler) override { dataChanged.Remove(handler); }
    engine::TypeDesc GetDataType() const override { return engine::TypeDesc(engine::TypeKind::Bool); }
    engine::Value GetData() const override { return engine::Value(Available()); }

    /// The last known availability; false until known.
    bool Available() const { return available.value_or(false); }
    /// Notifies binders and `listener` when the value differs from the last known one (the first
    /// value always notifies, even false).
    void SetAvailable(bool value);

    void OnAdsChanged(Tandem::EventType type, const std::any& data);

    /// Hears every change of availability.
    Listener listener;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    DataChangedEvent dataChanged;
    std::optional<bool> available;
};

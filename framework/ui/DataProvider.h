#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "framework/ui/IDataProvider.h"

namespace Tandem {

/// The providers' common base: a component keeping the change subscribers (main thread only).
class DataProvider : public engine::Component, public IDataProvider {
public:
    void SubscribeDataChanged(DataChangedHandler handler) override;
    void UnsubscribeDataChanged(const DataChangedHandler& handler) override;

protected:
    /// Calls the subscribers present when it starts, so one may unsubscribe while being called.
    void RaiseDataChanged(const engine::Value& data);

private:
    std::vector<DataChangedHandler> handlers;
};

} // namespace Tandem

/*
 * Keeps change handlers in subscription order and calls each under a guard whenever a derived
 * provider raises a change.
 */
#include "framework/ui/DataProvider.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/reflect/Reflect.h"

namespace Tandem {

void DataProvider::SubscribeDataChanged(DataChangedHandler handler)
{
    if (handler) handlers.push_back(handler);
}

void DataProvider::UnsubscribeDataChanged(const DataChangedHandler& handler)
{
    auto found = std::find(handlers.rbegin(), handlers.rend(), handler);
    // The search runs backwards, so of equal handlers the latest goes; base() points one past the
    // match, hence std::next.
    if (found != handlers.rend()) handlers.erase(std::next(found).base());
}

void DataProvider::RaiseDataChanged(const engine::Value& data)
{
    const auto snapshot = handlers;
    for (const DataChangedHandler& handler : snapshot)
        engine::Guard::Run("A data change handler", this, [&] { handler(this, data); });
}

REFLECT_TYPE(DataProvider, engine::Component) {}

} // namespace Tandem

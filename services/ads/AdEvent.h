#pragma once
#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

#include "kit/events/Delegate.h"

/// An adapter's notification: a list of subscribers. Adding and removing may happen on any thread;
/// raising calls the subscribers present when it starts, outside the lock, so a subscriber may add
/// or remove others. Raising with no subscriber does nothing.
template <typename... Args> class AdEvent {
public:
    using Handler = Corvid::Delegate<void(Args...)>;

    void Add(Handler handler)
    {
        if (!handler) return;
        std::lock_guard guard(mutex);
        handlers.push_back(handler);
    }

    /// Removes the latest registration of `handler`, if any.
    void Remove(const Handler& handler)
    {
        std::lock_guard guard(mutex);
        auto found = std::find(handlers.rbegin(), handlers.rend(), handler);
        if (found != handlers.rend()) handlers.erase(std::next(found).base());
    }

    void Raise(Args... args) const
    {
        std::vector<Handler> snapshot;
        {
            std::lock_guard guard(mutex);
            snapshot = handlers;
        }
        for (const Handler& handler : snapshot) handler(args...);
    }

    std::size_t Count() const
    {
        std::lock_guard guard(mutex);
        return handlers.size();
    }

private:
    mutable std::mutex mutex;
    std::vector<Handler> handlers;
};

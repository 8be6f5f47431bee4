#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"

namespace engine {

/// An event slot a designer binds in an asset (or code binds at run time): calling it runs every
/// bound callback in the order they were added. Asset bindings are added by the template loader. A
/// listener that throws is logged (naming the sender, when given) and the next one still runs.
class EventSlot {
public:
    using Callback = std::function<void()>;
    void AddListener(Callback callback) { callbacks.push_back(std::move(callback)); }
    void RemoveAllListeners() { callbacks.clear(); }
    std::size_t ListenerCount() const { return callbacks.size(); }
    void Invoke(const Component* sender = nullptr) const
    {
        auto snapshot = callbacks;
        for (auto& c : snapshot)
            if (c) Guard::Run("An event slot listener", sender, c);
    }

private:
    std::vector<Callback> callbacks;
};

} // namespace engine

#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"

namespace engine {

/// An event slot a designer binds in an asset (or code binds at run time): calling it runs every
/// bound callback in the order they were added, handing each the slot's arguments. Asset bindings
/// are added by the template loader: a bound method takes the slot's arguments (or the leading
/// ones, or a fixed argument written in the asset). A listener that throws is logged (naming the
/// sender, when given) and the next one still runs.
template <typename... Args> class EventSlotOf {
public:
    using Callback = std::function<void(const Args&...)>;
    static constexpr std::size_t Arity = sizeof...(Args);

    void AddListener(Callback callback) { callbacks.push_back(std::move(callback)); }
    void RemoveAllListeners() { callbacks.clear(); }
    std::size_t ListenerCount() const { return callbacks.size(); }
    void Invoke(const Component* sender = nullptr, const Args&... args) const
    {
        auto snapshot = callbacks; // a listener may rebind the slot
        for (auto& c : snapshot)
            if (c) Guard::Run("An event slot listener", sender, [&] { c(args...); });
    }

private:
    std::vector<Callback> callbacks;
};

using EventSlot = EventSlotOf<>;

template <typename T> struct IsEventSlot : std::false_type {
};
template <typename... Args> struct IsEventSlot<EventSlotOf<Args...>> : std::true_type {
};

} // namespace engine

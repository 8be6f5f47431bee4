#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"

namespace engine {

/// An event carrying a value (a toggle's new state, a field's text, a scroll position): every
/// listener runs, in the order added, with the value.
template <typename T> class ValueEvent {
public:
    using Callback = std::function<void(const T&)>;
    void AddListener(Callback callback) { callbacks.push_back(std::move(callback)); }
    void RemoveAllListeners() { callbacks.clear(); }
    std::size_t ListenerCount() const { return callbacks.size(); }
    void Invoke(const T& value) const
    {
        // A listener may add or remove listeners while we run.
        auto snapshot = callbacks;
        for (auto& c : snapshot)
            if (c) Guard::Run("An event listener", [&] { c(value); });
    }

private:
    std::vector<Callback> callbacks;
};

} // namespace engine

/*
 * Keeps subscribers as shared entries, so handlers may subscribe or unsubscribe while Raise is
 * calling them.
 */
#include "engine/input/FingerEvent.h"

#include <algorithm>
#include <string>

#include "engine/core/Guard.h"

namespace engine {

std::uint64_t FingerEvent::Add(Handler handler)
{
    // Ids start at 1, which leaves 0 to mean that nothing was subscribed.
    if (!handler) return 0;
    entries.push_back(std::make_shared<Entry>(Entry{++lastId, std::move(handler)}));
    return lastId;
}

bool FingerEvent::Remove(std::uint64_t id)
{
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e->id == id; });
    if (it == entries.end()) return false;
    (*it)->removed = true; // a Raise in progress holds the entry and must skip it now
    entries.erase(it);
    return true;
}

void FingerEvent::Raise(const Finger& finger, const char* eventName) const
{
    // Copies the pointers, not the entries: removal marks show up here, and a handler that removes
    // itself stays alive until it returns.
    const auto snapshot = entries;
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        Guard::RunDescribed([&] { return std::string("Input: a ") + eventName + " handler"; },
                            [&] { entry->handler(finger); });
    }
}

} // namespace engine

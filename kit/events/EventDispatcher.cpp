/*
 * Routes events by name to chains of callbacks kept in one table. AddListener creates or extends a
 * chain, the removal methods shrink it by matching a callback or its receiver, and Dispatch runs a
 * copy of it.
 */
#include "kit/events/EventDispatcher.h"

#include <algorithm>

namespace Corvid {

EventDispatcher& EventDispatcher::Instance()
{
    static EventDispatcher instance;
    return instance;
}

void EventDispatcher::AddListener(const std::string& evt, Action action) { dict[evt].push_back(std::move(action)); }

void EventDispatcher::RemoveListener(const std::string& evt, const Action& action)
{
    auto entry = dict.find(evt);
    if (entry == dict.end()) return;
    auto& chain = entry->second;
    auto last = std::find(chain.rbegin(), chain.rend(), action);
    if (last == chain.rend()) return;
    // base() of a reverse iterator lies one element past the one it denotes, so stepping once
    // first gives the forward iterator of the match. In a chain A, B, A, removing A erases index 2
    // and leaves A, B.
    chain.erase(std::next(last).base());
    if (chain.empty()) dict.erase(entry);
}

void EventDispatcher::RemoveCallsOf(const void* caller, std::vector<Action>& chain)
{
    std::erase_if(chain, [caller](const Action& a) { return a.Receiver() == caller; });
}

void EventDispatcher::RemoveAllListeners(const void* caller, const std::string& evt)
{
    if (!evt.empty()) {
        if (auto entry = dict.find(evt); entry != dict.end()) RemoveCallsOf(caller, entry->second);
        return;
    }
    // Erasing an entry would invalidate the iterator of a loop over the table, so the names are
    // copied first and each is looked up afresh.
    std::vector<std::string> names;
    names.reserve(dict.size());
    for (const auto& [name, chain] : dict) names.push_back(name);
    for (const auto& name : names) {
        auto entry = dict.find(name);
        RemoveCallsOf(caller, entry->second);
        if (entry->second.empty()) dict.erase(entry);
    }
}

void EventDispatcher::Dispatch(const std::string& evt, const std::any& data)
{
    auto entry = dict.find(evt);
    if (entry == dict.end() || entry->second.empty()) return;
    // Callbacks may add or remove listeners (or dispatch again) while the chain runs.
    const auto chain = entry->second;
    for (const auto& callback : chain) callback(evt, data);
}

} // namespace Corvid

#pragma once
#include <any>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/events/Delegate.h"

namespace Corvid {

/// A string-keyed publish/subscribe channel. Each event name holds a chain of callbacks called in
/// the order they were added; the same callback may be in a chain several times.
class EventDispatcher {
public:
    using Action = Delegate<void(const std::string& evt, const std::any& data)>;
    using Table = std::unordered_map<std::string, std::vector<Action>>;

    /// The shared dispatcher, created on first use.
    static EventDispatcher& Instance();

    void AddListener(const std::string& evt, Action action);
    /// Removes the most recently added occurrence; an emptied chain takes its entry with it.
    void RemoveListener(const std::string& evt, const Action& action);
    /// Removes every callback bound to `caller` from `evt`, or from every event when `evt` is
    /// empty (then emptied entries are dropped too).
    void RemoveAllListeners(const void* caller, const std::string& evt = "");
    /// Calls the chain as it stood when the dispatch began; a callback that throws ends it and the
    /// exception reaches the caller.
    void Dispatch(const std::string& evt, const std::any& data = {});

    const Table& Dict() const { return dict; }

private:
    static void RemoveCallsOf(const void* caller, std::vector<Action>& chain);

    Table dict;
};

} // namespace Corvid

#pragma once
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "framework/events/PriorityList.h"
#include "kit/events/Delegate.h"

namespace priority_event_dispatcher_detail {

// The key as the duplicate warning shows it: its own ToString (found next to the key type) when it
// has one, else the text or number it is.
template <typename K> std::string KeyName(const K& key)
{
    if constexpr (requires { ToString(key); })
        return ToString(key);
    else if constexpr (std::is_convertible_v<const K&, std::string>)
        return std::string(key);
    else
        return std::to_string(key);
}

} // namespace priority_event_dispatcher_detail

/// Publish/subscribe by key K with data T: handlers run lowest priority number first. C is the
/// key's hash and equality in one default-constructible type.
///
/// The listener table is shared by every dispatcher of one instantiation, and each new dispatcher
/// starts it afresh: constructing a second one drops what the first had registered.
template <typename K, typename T, typename C> class PriorityEventDispatcher {
public:
    using Handler = Corvid::Delegate<void(K key, const T& data)>;

    /// One registration. Ordered by priority, equal by handler (priority ignored), so a handler is
    /// found again whatever priority it was registered with.
    class Listener {
    public:
        Listener(typename PriorityEventDispatcher::Handler handler, int priority)
            : priority(priority), handler(std::move(handler))
        {
        }

        int Priority() const { return priority; }
        void SetPriority(int value) { priority = value; }
        const typename PriorityEventDispatcher::Handler& Handler() const { return handler; }

        int CompareTo(const Listener& other) const { return (priority > other.priority) - (priority < other.priority); }
        bool Equals(const Listener& other) const { return handler == other.handler; }
        bool operator==(const Listener& other) const { return Equals(other); }
        std::string ToString() const { return "[Listener: Priority=" + std::to_string(priority) + "]"; }

    private:
        int priority;
        typename PriorityEventDispatcher::Handler handler;
    };

    using ListenerTable = std::unordered_map<K, PriorityList<Listener>, C, C>;

    PriorityEventDispatcher() { Table() = ListenerTable(0, C(), C()); }

    /// A handler already registered for `key` is left as it is, with a warning.
    void AddListener(K key, Handler handler, int priority)
    {
        auto& table = Table();
        auto entry = table.find(key);
        if (entry != table.end()) {
            if (entry->second.Exists([&](const Listener& l) { return l.Handler() == handler; })) {
                engine::Log::Warning("PriorityEventDispatcher::AddListener : (" +
                                     priority_event_dispatcher_detail::KeyName(key) + ", " + handler.ToString() +
                                     ") already added");
                return;
            }
            entry->second.Add(Listener(std::move(handler), priority));
            return;
        }
        PriorityList<Listener> list;
        list.Add(Listener(std::move(handler), priority));
        table.emplace(std::move(key), std::move(list));
    }

    /// Removes every registration of `handler` under `key`; the key keeps its (maybe empty) list.
    void RemoveListener(const K& key, const Handler& handler)
    {
        auto& table = Table();
        if (auto entry = table.find(key); entry != table.end())
            entry->second.RemoveAll([&](const Listener& l) { return l.Handler() == handler; });
    }

    void RemoveAllListeners() { Table().clear(); }

    /// Calls the handlers of `key` as registered when the dispatch began: listeners added meanwhile
    /// wait for the next dispatch, removed ones still get this one, and a nested dispatch runs to
    /// its end first. A handler that throws ends the dispatch; the exception reaches the caller.
    /// Dropped (not queued) while paused.
    void Dispatch(const K& key, const T& data = T())
    {
        if (paused) return;
        auto& table = Table();
        auto entry = table.find(key);
        if (entry == table.end()) return;
        const PriorityList<Listener> snapshot = entry->second.Copy();
        for (const Listener& listener : snapshot) listener.Handler()(key, data);
    }

    bool Paused() const { return paused; }
    void SetPaused(bool value) { paused = value; }

    /// The listener table shared by this instantiation (read-only, for inspection).
    static const ListenerTable& NameToEvent() { return Table(); }

    /// Self-check of the sorted insert: 100 random priorities, consistency logged after each.
    static void Test()
    {
        PriorityList<Listener> list;
        bool consistent = true;
        for (int i = 0; i < 100; ++i) {
            list.Add(Listener(Handler(), engine::Random::Range(0, 200)));
            bool now = list.CheckConsistent();
            engine::Log::Info(std::string("Consistent ? ") + (now ? "True" : "False"));
            consistent = consistent && now;
        }
        engine::Log::Info(std::string(consistent ? "True" : "False") + " - " + list.ToString());
    }

private:
    // A function-local static, so a dispatcher made during static initialisation still finds it.
    static ListenerTable& Table()
    {
        static ListenerTable nameToEvent(0, C(), C());
        return nameToEvent;
    }

    bool paused = false;
};

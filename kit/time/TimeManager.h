#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

class DummyBehaviour;

namespace Corvid {

/// Lets independent callers slow down or speed up game time without fighting over the one global
/// time scale: each request is an entry with its own multiplier; the combined scale is written to
/// the engine's time scale, and the fixed step is scaled with it so physics keeps its steps per real
/// second.
class TimeManager {
public:
    /// A channel tag compared by value: none, a text, an integer or an object's address.
    class Identifier {
    public:
        Identifier() = default;
        Identifier(const char* text) : value(std::string(text ? text : "")) {}
        Identifier(std::string text) : value(std::move(text)) {}
        Identifier(std::int64_t number) : value(number) {}
        Identifier(int number) : value(static_cast<std::int64_t>(number)) {}
        Identifier(const void* object) : value(object) {}
        bool IsNone() const { return std::holds_alternative<std::monostate>(value); }
        bool operator==(const Identifier&) const = default;

    private:
        std::variant<std::monostate, std::string, std::int64_t, const void*> value;
    };

    struct TimeEntry {
        Identifier identifier;
        float multiplier = 1.0f;
        float duration = -1.0f; // seconds until it removes itself; negative: until removed
        bool realtime = false;  // the duration counts real time
        bool overrideMult = false;
        std::function<void()> onRemove;

        /// Sets the removal callback (chained after the existing one with `append`).
        TimeEntry& OnRemove(std::function<void()> action, bool append = false);
    };
    using Entry = std::shared_ptr<TimeEntry>;

    static const std::string nullIdentifier;

    static float TimeScale();
    static Entry Change(float mult, float duration = -1.0f, bool realtime = false, bool overrideMult = false,
                        Identifier identifier = {});
    static void AddTimeEntry(std::initializer_list<Entry> entries);
    static void RemoveTimeEntry(std::initializer_list<Entry> entries);
    static void AddTimeEntry(const Entry& entry) { AddTimeEntry({entry}); }
    static void RemoveTimeEntry(const Entry& entry) { RemoveTimeEntry({entry}); }
    static void RemoveTimeEntries(const Identifier& identifier);
    static void UpdateTimeScale();

    /// The live entries, oldest first.
    static const std::vector<Entry>& TimeEntries();
    /// Reciprocal of the fixed step sampled at first use (50 for a 0.02 s step).
    static float DefaultFixedTimestep();
    /// The host of the expiry waits: a "TimeManager" object that survives scene loads, made again
    /// whenever it no longer exists.
    static DummyBehaviour* Timer();

private:
    struct State;
    static State& Shared();
    static const bool registered;
};

} // namespace Corvid

#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tandem {

/// The ids of the application event bus. The names are also what an EventListener matches in the
/// editor, so they stay spelled as they were first shipped.
enum class EventType : std::int32_t {
    None = 0,
    GdprChanged = 1,
    MopubInitialized = 2,
    IncentivizedAvailabilityChanged = 3,
    AdsAudioStart = 4,
    AdsAudioFinihs = 5,
    FirstMoveTutorialCompleted = 6,
    // 7-11 are reserved.
    Bootstraped = 12,
    GoldChanged = 13,
    AttractionChanged = 14,
    LevelChanged = 15,
    XpChanged = 16,
    AttractionEvolved = 17,
    OpenGate = 18,
    CloseGate = 19,
    OrnamentInit = 20,
};

/// The name of a value, or its decimal number when it has none (the reserved ids).
std::string ToString(EventType type);
/// Exact, case-sensitive match against the names; numbers are not names.
std::optional<EventType> EventTypeFromName(std::string_view name);

/// Key equality and hash of the bus: both by numeric value.
struct EventTypeComparer {
    bool operator()(EventType a, EventType b) const { return a == b; }
    std::size_t operator()(EventType type) const { return static_cast<std::size_t>(static_cast<std::int32_t>(type)); }
};

} // namespace Tandem

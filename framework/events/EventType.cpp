/*
 * Translates event ids to names and back through one constant table, searched from the top in both
 * directions.
 */
#include "framework/events/EventType.h"

#include <array>
#include <utility>

namespace Tandem {
namespace {

// A new enumerator needs a row here and a larger count. Without the row ToString gives its number
// and EventTypeFromName does not find it; a count above the rows would add pairs of None and an
// empty name.
constexpr std::array<std::pair<EventType, std::string_view>, 16> names{{
    {EventType::None, "None"},
    {EventType::GdprChanged, "GdprChanged"},
    {EventType::MopubInitialized, "MopubInitialized"},
    {EventType::IncentivizedAvailabilityChanged, "IncentivizedAvailabilityChanged"},
    {EventType::AdsAudioStart, "AdsAudioStart"},
    {EventType::AdsAudioFinihs, "AdsAudioFinihs"},
    {EventType::FirstMoveTutorialCompleted, "FirstMoveTutorialCompleted"},
    {EventType::Bootstraped, "Bootstraped"},
    {EventType::GoldChanged, "GoldChanged"},
    {EventType::AttractionChanged, "AttractionChanged"},
    {EventType::LevelChanged, "LevelChanged"},
    {EventType::XpChanged, "XpChanged"},
    {EventType::AttractionEvolved, "AttractionEvolved"},
    {EventType::OpenGate, "OpenGate"},
    {EventType::CloseGate, "CloseGate"},
    {EventType::OrnamentInit, "OrnamentInit"},
}};

} // namespace

std::string ToString(EventType type)
{
    for (const auto& [value, name] : names)
        if (value == type) return std::string(name);
    // The reserved id 7 gives "7", which EventTypeFromName does not turn back into an id.
    return std::to_string(static_cast<std::int32_t>(type));
}

std::optional<EventType> EventTypeFromName(std::string_view name)
{
    for (const auto& [value, text] : names)
        if (text == name) return value;
    return std::nullopt;
}

} // namespace Tandem

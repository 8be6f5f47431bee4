/*
 * Fixes the names and numbers of the event types, the conversion between them in both directions,
 * and the comparer that serves as both equality and hash.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/events/EventType.h"

namespace {

using Tandem::EventType;

TEST(EventType, NamesAndValuesAsShipped)
{
    // Each row is checked both ways, name to value and value to name, so changing a spelling or a
    // number on either side fails here.
    const std::pair<const char*, int> shipped[] = {
        {"None", 0},
        {"GdprChanged", 1},
        {"MopubInitialized", 2},
        {"IncentivizedAvailabilityChanged", 3},
        {"AdsAudioStart", 4},
        {"AdsAudioFinihs", 5},
        {"FirstMoveTutorialCompleted", 6},
        {"Bootstraped", 12},
        {"GoldChanged", 13},
        {"AttractionChanged", 14},
        {"LevelChanged", 15},
        {"XpChanged", 16},
        {"AttractionEvolved", 17},
        {"OpenGate", 18},
        {"CloseGate", 19},
        {"OrnamentInit", 20},
    };
    for (const auto& [name, value] : shipped) {
        auto found = Tandem::EventTypeFromName(name);
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(static_cast<int>(*found), value) << name;
        EXPECT_EQ(Tandem::ToString(*found), name);
    }
    // The values 7 to 11 have no name, and such a value is printed as its number.
    for (int reserved = 7; reserved <= 11; ++reserved)
        EXPECT_EQ(Tandem::ToString(static_cast<EventType>(reserved)), std::to_string(reserved));
}

TEST(EventType, LookupIsExactAndCaseSensitive)
{
    // Numbers are not accepted as names: "12" fails although Bootstraped has that value.
    for (const char* miss :
         {"", "bootstraped", "Bootstrapped", "AdsAudioFinish", " GoldChanged", "GoldChanged ", "12", "7"})
        EXPECT_FALSE(Tandem::EventTypeFromName(miss).has_value()) << '"' << miss << '"';
}

TEST(EventTypeComparer, EqualityAndHashByValue)
{
    Tandem::EventTypeComparer comparer;
    EXPECT_TRUE(comparer(EventType::GoldChanged, static_cast<EventType>(13)));
    EXPECT_FALSE(comparer(EventType::GoldChanged, EventType::XpChanged));
    // The hash is the numeric value itself.
    EXPECT_EQ(comparer(EventType::Bootstraped), 12u);
    EXPECT_EQ(comparer(EventType::None), 0u);
}

} // namespace

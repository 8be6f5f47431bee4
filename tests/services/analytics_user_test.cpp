/*
 * Follows a user's id from its source to its segment, and the segment on to what analytics
 * reports. The first test needs no fixture and feeds ids straight to the static hash and segment
 * functions. The others build a User from the advertising id or from an id kept in the
 * preferences, or hand a configuration to a Configurator. Those that configure call
 * StartAnalytics() first, then read the user properties recorded by the host, the application
 * events and the captured log.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/native/Utils.h"
#include "engine/prefs/Prefs.h"
#include "services/analytics/Configurator.h"
#include "services/analytics/LocalConfiguration.h"
#include "services/analytics/RemoteConfiguration.h"
#include "services/analytics/User.h"
#include "tests/services/analytics_fixture.h"

namespace {

using analyticstest::AnalyticsTest;
using nlohmann::json;
using namespace std::string_view_literals;

struct HashCase {
    // The rows use sv literals so that a zero inside an id counts: "a\0b"sv has three characters.
    // Built from a plain literal, the view would end at the zero and the row would only repeat
    // "a".
    std::string_view id;
    int hash;
    int segment;
};

// In each row the segment is the parity of the hash: 372029373 is odd and gives 1, 1099313834 is
// even and gives 0.
TEST(UserSegment, HashAndSegmentOfIds)
{
    // Reference values from an independent implementation of the same hash.
    const std::vector<HashCase> cases = {
        {""sv, 371857150, 0},
        {"a"sv, 372029373, 1},
        {"ab"sv, 1093630535, 1},
        {"abc"sv, 1099313834, 0},
        {"a\0b"sv, 372029373, 1},              // stops at the first unit of value 0
        {"\xc3\xa9"sv, 372029253, 1},          // one UTF-16 unit
        {"\xf0\x9f\x98\x80"sv, 1126268081, 1}, // a surrogate pair: two units
        {"38400000-8cf0-11bd-b23e-10b96e4ef00d"sv, -1424564092, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id));
        EXPECT_EQ(User::Hash(c.id), c.hash);
        EXPECT_EQ(User::SegmentOf(User::Hash(c.id)), c.segment);
    }
    EXPECT_EQ(User::SegmentOf(INT_MIN), 0) << "its absolute value does not fit in an int";
    // In C++ -3 % 2 is -1, so a bare remainder would not pass; the sign has to go.
    EXPECT_EQ(User::SegmentOf(-3), 1);
}

TEST_F(AnalyticsTest, UserTakesTheAdvertisingIdWhenThereIsOne)
{
    host->SetAdvertisingId("a");
    User user;
    EXPECT_EQ(user.ID(), "a");
    EXPECT_EQ(user.Segment(), 1);
    EXPECT_EQ(user.SegmentName(), "Stars");
    EXPECT_EQ(user.Properties(), (Utils::Properties{{"segment", "Stars"}}));
    // An id taken from the host must not leave a fallback in the preferences.
    EXPECT_FALSE(engine::Prefs::HasKey(User::FallbackUserIDKey));
    EXPECT_TRUE(LogSink().Contains("Current User: a, Segment = 1"));

    // "abc" hashes to the even 1099313834, so the name moves from segment 1, "Stars", to segment
    // 0, "Crown".
    user.SetID("abc");
    EXPECT_EQ(user.SegmentName(), "Crown") << "the segment follows the id";
}

TEST_F(AnalyticsTest, UserWithoutAdvertisingIdKeepsItsFallbackAcrossRuns)
{
    User first;
    // 36 is the length of a hyphenated GUID: 32 hex digits and four hyphens, like the last id in
    // the hash table above.
    EXPECT_EQ(first.ID().size(), 36u);
    EXPECT_EQ(engine::Prefs::GetString(User::FallbackUserIDKey), first.ID());

    User second; // the next run on the same device
    EXPECT_EQ(second.ID(), first.ID());
    EXPECT_EQ(second.Segment(), first.Segment());
}

TEST_F(AnalyticsTest, LocalConfigurationTagsTheUsersSegment)
{
    StartAnalytics();
    User::Current().SetID("a"); // segment 1
    auto local = LocalConfiguration::Instance();
    EXPECT_EQ(local->ToString(),
              "[LocalConfiguration: Segment=1, InterstitialFrequency=1, InterstitialInterval=120, Tag=]");

    // Mode 1 goes out twice under different keys, as the user property up_mode and as the event
    // parameter mode. The empty tag adds no key to either.
    Configurator::Instance().Configure(*local, true);
    ASSERT_EQ(host->userProperties.size(), 1u);
    EXPECT_EQ(json::parse(host->userProperties[0]), (json{{"up_mode", "Stars"}}));
    auto events = AppEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Tag");
    EXPECT_TRUE(events[0]["value"].is_null());
    EXPECT_EQ(events[0]["parameters"], (json{{"mode", "Stars"}}));
    EXPECT_TRUE(LogSink().Contains("Tagging user: {\"mode\" : \"Stars\"}"));
}

TEST_F(AnalyticsTest, RemoteConfigurationReportsNothing)
{
    StartAnalytics();
    Configurator configurator;
    // Starts empty, so the comparison with true below also fails if the callback never ran.
    std::optional<bool> refreshed;
    configurator.Refresh([&] { refreshed = true; });
    EXPECT_EQ(refreshed, true) << "answered at once";
    configurator.Apply(true);
    EXPECT_TRUE(LogSink().Contains(
        "<color=green>Apply Config [RemoteConfiguration: Mode=, InterstitialFrequency=, InterstitialInterval=, "
        "Tag=]</color>"));
    EXPECT_TRUE(host->userProperties.empty());
    EXPECT_TRUE(AppEvents().empty());
    EXPECT_FALSE(LogSink().Contains("Tagging user"));
}

class FixedConfiguration : public IConfiguration {
public:
    FixedConfiguration(std::optional<int> mode, std::optional<std::string> tag) : mode(mode), tag(std::move(tag)) {}
    std::optional<int> Mode() const override { return mode; }
    std::optional<int> InterstitialFrequency() const override { return std::nullopt; }
    std::optional<int> InterstitialInterval() const override { return std::nullopt; }
    std::optional<std::string> Tag() const override { return tag; }
    // Completes before returning; onComplete must hold a function, since calling an empty
    // std::function throws.
    void Refresh(std::function<void()> onComplete) override { onComplete(); }
    std::string ToString() const override { return "fixed"; }

private:
    std::optional<int> mode;
    std::optional<std::string> tag;
};

TEST_F(AnalyticsTest, ConfigurationWithTagAndAnyModeNumber)
{
    StartAnalytics();
    // Modes beyond 0 and 1 go by parity too: -1 is odd and gives "Stars", 6 is even and gives
    // "Crown". Only the first call has a tag, so only its reports carry one.
    Configurator::Instance().Configure(FixedConfiguration(-1, "spring"), false);
    Configurator::Instance().Configure(FixedConfiguration(6, std::nullopt), false);
    ASSERT_EQ(host->userProperties.size(), 2u);
    EXPECT_EQ(json::parse(host->userProperties[0]), (json{{"up_tag", "spring"}, {"up_mode", "Stars"}}))
        << "a negative mode still names a segment";
    EXPECT_EQ(json::parse(host->userProperties[1]), (json{{"up_mode", "Crown"}}));
    auto events = AppEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["parameters"], (json{{"tag", "spring"}, {"mode", "Stars"}}));
}

} // namespace

/*
 * Calls the analytics facade as the game would and reads back what reached the social, game
 * metrics and attribution SDKs from their journals, together with the log. App events are dropped
 * until the social SDK has reported back, so tests that expect them first run frames until
 * start-up is complete. Table tests keep one session running through all their cases. They
 * therefore note the journal's length before each case and compare only the records added after
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/native/Utils.h"
#include "engine/log/Log.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsLevel.h"
#include "services/analytics/sdk/AttributionSdk.h"
#include "services/analytics/sdk/GameMetricsSdk.h"
#include "tests/services/analytics_fixture.h"

namespace {

using analyticstest::AnalyticsTest;
using nlohmann::json;

TEST_F(AnalyticsTest, InitializationCompletesWhenTheSocialSdkReportsBack)
{
    // The delay leaves a gap after Initialize returns in which the unfinished state can be
    // checked.
    SocialSdk::SetStartDelay(0.05);
    Analytics::Initialize(false, [this] { ++initCompletions; });
    EXPECT_FALSE(Analytics::IsInitialized()) << "the social SDK starts on its own thread";
    EXPECT_EQ(initCompletions, 0);

    // Frames have to run here, since completion is delivered on the main thread and waiting alone
    // would not bring it.
    ASSERT_TRUE(FramesUntil([] { return Analytics::IsInitialized(); }));
    EXPECT_EQ(initCompletions, 1);
    EXPECT_TRUE(Analytics::FacebookReady());
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Info, "Facebook Initialized"));
    EXPECT_TRUE(LogSink().Contains("Complete Initialize!"));

    auto social = Journal(SocialSdk::JournalName);
    // The order matters: the app is activated only after the SDK's own start has been recorded.
    ASSERT_EQ(social.size(), 2u);
    EXPECT_EQ(social[0]["call"], "init");
    EXPECT_EQ(social[0]["name"], "ld-social-1") << "the app id comes from Configs/AnalyticsKeys";
    EXPECT_EQ(social[1]["call"], "activateApp");
    auto metrics = Journal(GameMetricsSdk::JournalName);
    ASSERT_EQ(metrics.size(), 1u);
    EXPECT_EQ(metrics[0]["name"], "ld-analytics-1");
    auto attribution = Journal(AttributionSdk::JournalName);
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["call"], "start");
    EXPECT_EQ(attribution[0]["name"], "ld-attribution-1");

    Analytics::Initialize(false, [this] { ++initCompletions; });
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "Analytics already initialized"));
    // Gives a wrongly accepted second start time to show itself. Its callback must be dropped, so
    // the count stays at 1.
    Frames(5);
    EXPECT_EQ(initCompletions, 1);
    EXPECT_EQ(Journal(SocialSdk::JournalName).size(), 2u) << "the second call starts nothing";
}

TEST_F(AnalyticsTest, AppEventsBeforeTheSocialSdkIsReadyAreDropped)
{
    SocialSdk::SetStartDelay(0.05);
    Analytics::LogAdRequest("Rewarded"); // before Initialize, as the first ad requests are
    Analytics::Initialize(false, {});
    // Being initialized and being ready are different states: Initialize has returned, but the
    // event is still refused.
    Analytics::LogAdRequest("Interstitial"); // while the social SDK is still starting
    EXPECT_TRUE(
        LogSink().Contains(engine::LogLevel::Error, "Analytics.LogEvent(Request Rewarded). Facebook is not ready"));
    EXPECT_TRUE(
        LogSink().Contains(engine::LogLevel::Error, "Analytics.LogEvent(Request Interstitial). Facebook is not ready"));

    ASSERT_TRUE(FramesUntil([] { return Analytics::IsInitialized(); }));
    Analytics::LogAdRequest("Rewarded");
    EXPECT_EQ(AppEventNames(), std::vector<std::string>{"Request Rewarded"}) << "nothing was queued or retried";
}

struct LevelIdCase {
    // Counts from 0, while both ids show the level number, which is index + 1.
    int index;
    std::string analyticsId;
    std::string progress02;
};

TEST_F(AnalyticsTest, LevelIdsArePaddedLevelNumbers)
{
    // Three and five digits are minimum widths. Index 1233 gives "1234" and "01234", and level
    // 100000 is longer than both, so it is written whole and not cut.
    const std::vector<LevelIdCase> cases = {
        {0, "001", "00001"},     {4, "005", "00005"},         {98, "099", "00099"},
        {1233, "1234", "01234"}, {99999, "100000", "100000"},
    };
    for (const auto& c : cases) {
        AnalyticsLevel level(c.index);
        SCOPED_TRACE(c.index);
        EXPECT_EQ(level.AnalyticsID(), c.analyticsId);
        EXPECT_EQ(level.GA_Progress01(), Utils::GetAppVersionName());
        EXPECT_EQ(level.GA_Progress02(), c.progress02);
        // With no third part, a level's progression ends at the second.
        EXPECT_EQ(level.GA_Progress03(), std::nullopt);
    }
}

TEST_F(AnalyticsTest, LevelByIndexSendsAppEventProgressionAndAttribution)
{
    StartAnalytics();
    // Index 4 is level 5, written "005" for the app event and "00005" for the progression, so the
    // same level has a different id in each SDK.
    Analytics::OnLevelStarted(4);
    Analytics::OnLevelPassed(4);

    auto events = AppEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "Level Start");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(events[0]["parameters"], (json{{"Level", "005"}}));
    EXPECT_EQ(events[1]["name"], "Level Achieved");
    EXPECT_EQ(events[1]["value"], 0.0) << "the level clock is off, so the play time stays 0";
    EXPECT_EQ(events[1]["parameters"], (json{{"Level", "005"}}));

    auto metrics = Journal(GameMetricsSdk::JournalName);
    ASSERT_EQ(metrics.size(), 3u); // initialize, start, complete
    EXPECT_EQ(metrics[1]["name"], "Start");
    EXPECT_EQ(metrics[2]["call"], "addProgressionEvent");
    EXPECT_EQ(metrics[2]["name"], "Complete");
    EXPECT_EQ(metrics[2]["parameters"],
              (json{{"progression01", Utils::GetAppVersionName()}, {"progression02", "00005"}}));
    // Passing a level gives no score, and an absent score is written as null, not 0.
    EXPECT_TRUE(metrics[2]["value"].is_null());

    Analytics::OnLevelStarted(5);
    Analytics::OnLevelFailed(5);
    EXPECT_EQ(AppEventNames().back(), "Level Failed");
    EXPECT_EQ(Journal(GameMetricsSdk::JournalName).back()["name"], "Fail");
}

TEST_F(AnalyticsTest, AttributionTokensForCompletedLevels)
{
    StartAnalytics();
    // Indexes 4 and 14 are levels 5 and 15. Their neighbours 3, 5 and 15 are there to catch a
    // lookup that is off by one or that mixes up index and level number.
    const std::vector<std::pair<int, std::optional<std::string>>> cases = {
        {4, "kdm2xw"}, {14, "hyr7pe"}, {0, std::nullopt}, {5, std::nullopt}, {15, std::nullopt}, {3, std::nullopt},
    };
    for (const auto& [index, token] : cases) {
        SCOPED_TRACE(index);
        std::size_t before = Journal(AttributionSdk::JournalName).size();
        // Each level is lost once before it is won. The journal may grow by one record at most
        // over both attempts, so a token sent on failure would break the count.
        Analytics::OnLevelStarted(index);
        Analytics::OnLevelFailed(index);
        Analytics::OnLevelStarted(index);
        Analytics::OnLevelPassed(index);
        auto attribution = Journal(AttributionSdk::JournalName);
        ASSERT_EQ(attribution.size(), before + (token ? 1 : 0)) << "only a win sends, and only for listed levels";
        if (token) {
            EXPECT_EQ(attribution.back()["call"], "trackEvent");
            EXPECT_EQ(attribution.back()["name"], *token);
        }
    }
}

// One scripted sequence of level calls with the events, log lines and tracked id it must leave
// behind.
struct TrackingCase {
    std::string name;
    std::function<void()> calls;
    std::vector<std::string> events;
    std::vector<std::string> errors; // red information lines
    // An absent value means no level is tracked, which differs from an empty string, an id that is
    // tracked like any other.
    std::optional<std::string> trackedAfter;
};

TEST_F(AnalyticsTest, LevelTrackingPairsStartsWithEnds)
{
    StartAnalytics();
    // A start replaces the tracked id, and an end clears it whether or not the ids agree. A
    // mismatch is reported in the log but does not hold back the event: ending "003" while "001"
    // is tracked still sends "Level Failed". Only an absent or empty id keeps an event from being
    // sent.
    const std::vector<TrackingCase> cases = {
        {"start then pass",
         [] {
             Analytics::OnLevelStarted("001");
             Analytics::OnLevelPassed("001");
         },
         {"Level Start", "Level Achieved"},
         {},
         std::nullopt},
        {"a start while another is tracked",
         [] {
             Analytics::OnLevelStarted("001");
             Analytics::OnLevelStarted("002");
         },
         {"Level Start", "Level Start"},
         {"Currently tracking 001, while 002 starts"},
         "002"},
        {"an end with another id is still sent",
         [] {
             Analytics::OnLevelStarted("001");
             Analytics::OnLevelFailed("003");
         },
         {"Level Start", "Level Failed"},
         {"Analytics.OnLevelFailed</color>: Currently Tracking 001, while passed 003"},
         std::nullopt},
        {"an end with nothing tracked",
         [] { Analytics::OnLevelInterupted("004"); },
         {"Level Interupted"},
         {"Analytics.OnLevelInterupted</color>: Currently Tracking , while passed 004"},
         std::nullopt},
        {"an absent id sends nothing and is no mismatch",
         [] {
             Analytics::OnLevelStarted("005");
             Analytics::OnLevelPassed(std::nullopt);
         },
         {"Level Start"},
         {},
         std::nullopt},
        {"an empty id is tracked but sends nothing", [] { Analytics::OnLevelStarted(""); }, {}, {}, ""},
        {"a brace in an id is logged as it stands",
         [] {
             Analytics::OnLevelStarted("{7");
             Analytics::OnLevelHint("{7");
         },
         {"Level Start", "Hint"},
         {},
         "{7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An absent id clears the tracked level without sending an event, so the "002" or "{7"
        // left by one case is not seen as a mismatch in the next. It runs before the count and the
        // log are taken, so nothing it does is charged to the case.
        Analytics::OnLevelInterupted(std::nullopt); // idle between cases
        std::size_t before = AppEvents().size();
        LogSink().Clear();
        c.calls();
        std::vector<std::string> names = AppEventNames();
        EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(before), names.end()), c.events);
        for (const auto& error : c.errors) EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Info, error)) << error;
        // Checks both directions: a case that lists no errors must not log a single red line. The
        // level is Info because mismatches are marked by colour and not by severity.
        EXPECT_EQ(LogSink().Contains(engine::LogLevel::Info, "<color=red>"), !c.errors.empty());
        EXPECT_EQ(Analytics::TrackingLevel(), c.trackedAfter);
    }
}

TEST_F(AnalyticsTest, LevelEventsCarryTheLevelAndTheExtraData)
{
    StartAnalytics();
    // The caller's own "Level" entry is there to collide with the tracked id. The id wins, and the
    // other entries pass through unchanged.
    Analytics::OnLevelStarted("012", Analytics::Data{{"mode", "daily"}, {"Level", "stale"}});
    Analytics::OnLevelHint("012");
    auto events = AppEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["parameters"], (json{{"mode", "daily"}, {"Level", "012"}})) << "Level is set, not added twice";
    EXPECT_EQ(events[1]["name"], "Hint");
    EXPECT_EQ(events[1]["parameters"], (json{{"Level", "012"}}));
    // The gap between the two commas is the absent value, which is logged as nothing.
    EXPECT_TRUE(LogSink().Contains("<color=green>Analytics.LogEvent</color>: (Hint, , {\"Level\" : \"012\"})"));
}

TEST_F(AnalyticsTest, LevelClockCountsPlayTimeOfTheTrackedLevelOnly)
{
    // Passing true turns on the level clock. Without it the play time stays 0 however many frames
    // run.
    StartAnalytics(true);
    // Time that passes before a level starts must not be added to the first level's play time.
    Seconds(5);
    EXPECT_EQ(Analytics::LevelPlayedTime(), 0.0f) << "no level tracked";
    Analytics::OnLevelStarted(0);
    // Here -1 means that no time mark has been reached in this level. Marks are numbered from 0,
    // so index 1 is the second one.
    EXPECT_EQ(Analytics::LevelTimePlayedReportedIndex(), -1);
    Seconds(65.5);
    // The tolerance accepts 64 to 66 seconds for 65.5 seconds of frames.
    EXPECT_NEAR(Analytics::LevelPlayedTime(), 65.0f, 1.0f);
    EXPECT_EQ(Analytics::LevelTimePlayedReportedIndex(), 1) << "60 s reached, 120 s not";
    // Counted after the 65.5 seconds, so the one event added below must come from passing the
    // level.
    std::size_t events = AppEvents().size();
    Analytics::OnLevelPassed(0);
    auto achieved = AppEvents().back();
    EXPECT_EQ(AppEvents().size(), events + 1) << "the clock itself sends nothing";
    // The played time is still readable after the pass, so ending a level does not set it back to
    // 0.
    EXPECT_NEAR(achieved["value"].get<float>(), Analytics::LevelPlayedTime(), 1e-3);
}

// Arguments of one GAProgression call and the record it must write.
struct ProgressionCase {
    Analytics::Progress status;
    Analytics::Text s1, s2, s3;
    std::optional<int> score;
    json expected; // null: nothing sent
};

TEST_F(AnalyticsTest, ProgressionUsesTheDeepestPresentLevels)
{
    const std::string v = "1.2.3";
    // Levels are used up to the first absent one. With s1 and s3 but no s2, only progression01 is
    // written and "b" is left out. When s1 is absent or empty nothing is sent, whatever follows
    // it. A score goes into the record's value.
    const std::vector<ProgressionCase> cases = {
        {Analytics::Progress::Start,
         v,
         "00001",
         std::nullopt,
         std::nullopt,
         {{"name", "Start"}, {"value", nullptr}, {"parameters", {{"progression01", v}, {"progression02", "00001"}}}}},
        {Analytics::Progress::Complete,
         v,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {{"name", "Complete"}, {"value", nullptr}, {"parameters", {{"progression01", v}}}}},
        {Analytics::Progress::Fail,
         v,
         "a",
         "b",
         7,
         {{"name", "Fail"},
          {"value", 7},
          {"parameters", {{"progression01", v}, {"progression02", "a"}, {"progression03", "b"}}}}},
        {Analytics::Progress::Start,
         v,
         std::nullopt,
         "b",
         std::nullopt,
         {{"name", "Start"}, {"value", nullptr}, {"parameters", {{"progression01", v}}}}},
        {Analytics::Progress::Start, std::nullopt, "a", "b", 3, nullptr},
        {Analytics::Progress::Start, "", "a", std::nullopt, std::nullopt, nullptr},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        std::size_t before = Journal(GameMetricsSdk::JournalName).size();
        // This test does not call Initialize, so progression records do not wait for the social
        // SDK as app events do.
        Analytics::GAProgression(c.status, c.s1, c.s2, c.s3, c.score);
        auto records = Journal(GameMetricsSdk::JournalName);
        // The journal must not have grown. The case ends here because back() would return the
        // record of an earlier case.
        if (c.expected.is_null()) {
            EXPECT_EQ(records.size(), before);
            continue;
        }
        ASSERT_EQ(records.size(), before + 1);
        EXPECT_EQ(records.back()["name"], c.expected["name"]);
        EXPECT_EQ(records.back()["value"], c.expected["value"]);
        EXPECT_EQ(records.back()["parameters"], c.expected["parameters"]);
    }
    // The log shows all five arguments, with the status by name.
    EXPECT_TRUE(LogSink().Contains("<color=green>Analytics.GAProgression(Fail, 1.2.3, a, b, 7)</color>"));
}

struct CatalogueCase {
    std::string name;
    std::function<void()> call;
    // In the order they must be sent.
    std::vector<json> events; // name, value, parameters
};

TEST_F(AnalyticsTest, EventCatalogue)
{
    StartAnalytics();
    // The journal writes null for an absent value or absent parameters, and the defaults match
    // that. A case that names neither thus also checks that neither was sent.
    auto event = [](const std::string& name, json value = nullptr, json parameters = nullptr) {
        return json{{"name", name}, {"value", value}, {"parameters", parameters}};
    };
    // The video calls for shown, not complete and popup clicked send two events, first one naming
    // the placement and then the general one. Numbers in parameters are text in short form, so
    // 25.0f becomes "25" and 7.5f stays "7.5". The currency events carry the amount twice, as the
    // numeric value and as the "Amount" text.
    const std::vector<CatalogueCase> cases = {
        {"ad request", [] { Analytics::LogAdRequest("Interstitial"); }, {event("Request Interstitial")}},
        {"video shown",
         [] { Analytics::LogVideoShow("SecondChance"); },
         {event("Video SecondChance Show"), event("Video Show")}},
        {"video not complete",
         [] { Analytics::LogVideoNotComplete("None"); },
         {event("Video None Not Complete"), event("Video Not Complete")}},
        {"video popup clicked",
         [] { Analytics::LogVideoPopupClickWatch("SecondChance"); },
         {event("Video SecondChance Popup Clicked"), event("Video Popup Clicked")}},
        {"no video filled",
         [] { Analytics::LogNoVideoFilled("SecondChance"); },
         {event("No Video Filled", nullptr, {{"context", "SecondChance"}})}},
        {"achievement",
         [] { Analytics::LogUnlockAchievement("a1", "First win", 3); },
         {event("Unlock Achievement", nullptr, {{"achievement", "a1"}, {"description", "First win"}, {"stars", "3"}})}},
        {"checkout",
         [] { Analytics::LogInitiatedCheckout("noads", 1.99f); },
         {event("Initiated Checkout", nullptr, {{"id", "noads"}, {"price", "1.99"}})}},
        {"purchase cancelled",
         [] { Analytics::LogPurchaseCanceled("noads", 2.5f); },
         {event("Purchase Cancelled", nullptr, {{"id", "noads"}, {"price", "2.5"}})}},
        {"earn",
         [] { Analytics::LogEarnCurrency("Coin", 25.0f, "Level", "005"); },
         {event("Earn Coin", 25.0, {{"Source", "Level"}, {"ID", "005"}, {"Amount", "25"}})}},
        {"spend",
         [] { Analytics::LogSpendCurrency("Coin", 7.5f, "Shop", "skin"); },
         {event("Spend Coin", 7.5, {{"Source", "Shop"}, {"ID", "skin"}, {"Amount", "7.5"}})}},
        {"power-up", [] { Analytics::LogPowerUp("Guide"); }, {event("Use PowerUp Guide")}},
        {"quest", [] { Analytics::LogQuestComplete("q7"); }, {event("Quest Completed", nullptr, {{"Quest", "q7"}})}},
        {"one parameter",
         [] { Analytics::LogEvent("Watch Videos", "Count", "50"); },
         {event("Watch Videos", nullptr, {{"Count", "50"}})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t before = AppEvents().size();
        c.call();
        auto events = AppEvents();
        // An assertion that stops the test, because the loop below indexes the new events and
        // would run past the end if one were missing.
        ASSERT_EQ(events.size(), before + c.events.size());
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const json& got = events[before + i];
            EXPECT_EQ(got["name"], c.events[i]["name"]);
            EXPECT_EQ(got["value"], c.events[i]["value"]);
            EXPECT_EQ(got["parameters"], c.events[i]["parameters"]);
        }
    }

    // The last two records must come from the earn and spend cases, in that order. This also shows
    // that the cases after them, such as the power-up and the quest, write nothing to the game
    // metrics journal.
    auto resources = Journal(GameMetricsSdk::JournalName);
    ASSERT_GE(resources.size(), 2u);
    EXPECT_EQ(resources[resources.size() - 2]["parameters"],
              (json{{"flowType", "Source"}, {"itemType", "Level"}, {"itemId", "005"}}));
    EXPECT_EQ(resources.back()["parameters"], (json{{"flowType", "Sink"}, {"itemType", "Shop"}, {"itemId", "skin"}}));
    EXPECT_EQ(resources.back()["name"], "Coin");
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Info, "LogQuestComplete q7"));
}

// Needs no fixture, since it only turns one string into another.
TEST(AnalyticsNames, FirebasifyReplacesSpacesAndLowersCase)
{
    EXPECT_EQ(Analytics::Firebasify("Level Start"), "level_start");
    // Only spaces become underscores. Capitals inside a word do not split it, so "SecondChance"
    // turns into "secondchance".
    EXPECT_EQ(Analytics::Firebasify("Video SecondChance Popup Clicked"), "video_secondchance_popup_clicked");
}

} // namespace

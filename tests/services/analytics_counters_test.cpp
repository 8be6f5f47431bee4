/*
 * Drives application resume and pause under a clock the tests set by hand, and checks what is
 * derived from it: the install day, the retention milestones and the summed play time. The results
 * are read in three places: the Analytics getters, the stored preferences and the app events in
 * the social SDK's journal. The clock is set before each resume or pause, because that is the
 * moment being measured. Table cases begin with a reset, emptied preferences and the fake clock
 * installed again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "services/analytics/Analytics.h"
#include "tests/services/analytics_fixture.h"

namespace {

using analyticstest::AnalyticsTest;

TEST_F(AnalyticsTest, FirstResumeTakesLocalMidnightAsTheInstallDay)
{
    // A quarter of a day past StartTicks is 06:00, yet the stored install time must be the
    // midnight before it. That is why the age comes out as 0.25 and not 0.
    SetDays(0.25);
    Analytics::OnApplicationResume();
    EXPECT_EQ(Analytics::InstallTimeTicks(), StartTicks);
    EXPECT_EQ(engine::Prefs::GetString(Analytics::InstallTimeKey), std::to_string(StartTicks)) << "decimal text";
    EXPECT_FLOAT_EQ(Analytics::DaysSinceInstall(), 0.25f);
    EXPECT_TRUE(LogSink().Contains("Days since install 0.25"));

    SetDays(2.5);
    Analytics::OnApplicationResume();
    EXPECT_EQ(Analytics::InstallTimeTicks(), StartTicks) << "set once";
}

struct RetentionCase {
    std::string name;
    // Days are counted from StartTicks and each entry is one resume, in list order.
    std::vector<double> resumeDays; // after the first launch at day 0.25
    std::vector<std::string> events;
};

TEST_F(AnalyticsTest, RetentionMilestonesAreSentOnceInsideTheirDay)
{
    // A milestone's window is one day long and half open. Day 1 takes 1.0 and 1.5 but not 2.5, day
    // 3 takes 3.2 but not 4.0, and day 7 takes 7.999 but not 8.0. A window missed is not made up
    // at a later resume, and a negative age sends nothing.
    const std::vector<RetentionCase> cases = {
        {"day 1", {1.5}, {"Day 1 retained"}},
        {"day 1 once, day 2 nothing", {1.5, 1.9, 2.5}, {"Day 1 retained"}},
        {"day 1 and day 3", {1.5, 3.2}, {"Day 1 retained", "Day 3 retained"}},
        {"windows passed without a resume", {2.5, 4.5, 8.0}, {}},
        {"start of the window counts, its end does not", {1.0, 4.0, 7.999}, {"Day 1 retained", "Day 7 retained"}},
        {"clock set before the install day", {-3.0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Analytics::Reset(); // a fresh installation per case
        engine::Prefs::DeleteAll();
        Analytics::SetClock(&FakeClock);
        StartAnalytics();
        std::size_t before = AppEvents().size();
        // This resume fixes the install day. Without it the first entry of resumeDays would itself
        // become day 0 and the windows would shift.
        SetDays(0.25);
        Analytics::OnApplicationResume();
        for (double day : c.resumeDays) {
            SetDays(day);
            Analytics::OnApplicationResume();
        }
        std::vector<std::string> names = AppEventNames();
        EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(before), names.end()), c.events);
    }
}

TEST_F(AnalyticsTest, RetentionMilestoneDueWhileTheSocialSdkStartsIsSentLater)
{
    SocialSdk::SetStartDelay(0.05);
    SetDays(0.25);
    Analytics::OnApplicationResume();
    SetDays(1.2);
    Analytics::Initialize(false, {});
    Analytics::OnApplicationResume(); // the start-up's resume comes before the social SDK is up
    EXPECT_TRUE(
        LogSink().Contains(engine::LogLevel::Error, "Analytics.LogEvent(Day 1 retained). Facebook is not ready"));
    EXPECT_EQ(Analytics::DaysRetainedReported(), 0) << "not reported, so not marked";

    ASSERT_TRUE(FramesUntil([] { return Analytics::IsInitialized(); }));
    // Day 1.6 is still inside the day 1 window, so the dropped milestone can go out now. The
    // resume at 1.8 then finds it marked and adds no second event.
    SetDays(1.6);
    Analytics::OnApplicationResume();
    SetDays(1.8);
    Analytics::OnApplicationResume();
    EXPECT_EQ(AppEventNames(), std::vector<std::string>{"Day 1 retained"});
    EXPECT_EQ(engine::Prefs::GetInt(Analytics::DaysRetainedReportedKey), 1);
}

struct Session {
    double start; // seconds after the first launch
    // May lie before start, to play a clock that was set back.
    double end;
};

struct PlayTimeCase {
    std::string name;
    std::vector<Session> sessions;
    float totalSeconds;
    std::vector<std::string> events;
};

TEST_F(AnalyticsTest, PlayTimeMilestones)
{
    // Totals are sums of sessions: 299 + 1 + 100 gives 400 seconds. Thresholds count when met
    // exactly, as 3600 + 3600 + 3000 + 600 = 10800 does for 180 minutes. One pause can pass
    // several, and they are sent lowest first. A session that ends before it starts adds 0, so the
    // total stays 200.
    const std::vector<PlayTimeCase> cases = {
        {"4 min 59 s sends nothing", {{0, 299}}, 299.0f, {}},
        {"crossing 5 minutes at the next pause", {{0, 299}, {1000, 1001}, {2000, 2100}}, 400.0f, {"Played 5 mins"}},
        {"one session past 30 and 60 minutes",
         {{0, 3660}},
         3660.0f,
         {"Played 5 mins", "Played 30 mins", "Played 60 mins"}},
        {"sessions summed up to 3 hours",
         {{0, 3600}, {4000, 7600}, {8000, 11000}, {12000, 12600}},
         10800.0f,
         {"Played 5 mins", "Played 30 mins", "Played 60 mins", "Played 180 mins"}},
        {"clock set back during a session", {{0, 200}, {1000, 1000 - 7200}}, 200.0f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Analytics::Reset();
        engine::Prefs::DeleteAll();
        Analytics::SetClock(&FakeClock);
        fakeTicks = StartTicks;
        StartAnalytics();
        std::size_t before = AppEvents().size();
        for (const Session& session : c.sessions) {
            // AddSeconds moves the clock from where it stands, so it returns to StartTicks first
            // to make start and end offsets from the first launch.
            fakeTicks = StartTicks;
            AddSeconds(session.start);
            Analytics::OnApplicationResume();
            fakeTicks = StartTicks;
            AddSeconds(session.end);
            Analytics::OnApplicationPause();
        }
        EXPECT_FLOAT_EQ(Analytics::TimePlayedSeconds(), c.totalSeconds);
        EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(Analytics::TimePlayedKey), c.totalSeconds) << "stored at once";
        std::vector<std::string> names = AppEventNames();
        EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(before), names.end()), c.events);
    }
}

TEST_F(AnalyticsTest, PauseWithoutResumeAddsNothing)
{
    StartAnalytics();
    // No resume has opened a session, so these 600 seconds have no start to be measured from.
    AddSeconds(600);
    Analytics::OnApplicationPause();
    EXPECT_EQ(Analytics::TimePlayedSeconds(), 0.0f);
    EXPECT_FALSE(LogSink().Contains("Application active for"));
}

TEST_F(AnalyticsTest, ClockSetBackLogsAndKeepsThePlayTime)
{
    StartAnalytics();
    Analytics::OnApplicationResume();
    AddSeconds(-90);
    Analytics::OnApplicationPause();
    EXPECT_EQ(Analytics::TimePlayedSeconds(), 0.0f);
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Warning, "the clock went back 90 seconds"));
    EXPECT_TRUE(LogSink().Contains("Application active for 0 seconds. Accumulative time play 0"));
}

TEST_F(AnalyticsTest, CountersAreReadFromStoredSettingsAndCached)
{
    // Stored before analytics starts, so that the first read finds these values: 1790 + 20 seconds
    // passes the 30 minute mark at 1800.
    engine::Prefs::SetFloat(Analytics::TimePlayedKey, 1790.0f);
    engine::Prefs::SetInt(Analytics::TimePlayedReportedKey, 1); // 5 minutes already reported
    engine::Prefs::SetString(Analytics::InstallTimeKey, std::to_string(StartTicks - 2 * Analytics::TicksPerDay));
    StartAnalytics();
    fakeTicks = StartTicks + Analytics::TicksPerDay / 2; // day 2.5 since install
    Analytics::OnApplicationResume();
    AddSeconds(20);
    Analytics::OnApplicationPause();
    EXPECT_EQ(AppEventNames(), std::vector<std::string>{"Played 30 mins"});
    // The reported marks are combined as bits: 1 for 5 minutes and 2 for 30 minutes give 3.
    EXPECT_EQ(engine::Prefs::GetInt(Analytics::TimePlayedReportedKey), 3);

    engine::Prefs::SetFloat(Analytics::TimePlayedKey, 0.0f); // behind the cache's back
    EXPECT_FLOAT_EQ(Analytics::TimePlayedSeconds(), 1810.0f);
}

} // namespace

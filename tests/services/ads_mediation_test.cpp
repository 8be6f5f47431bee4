// The mediation facade: the interstitial rule and trigger, the rewarded-video life cycle, retries,
// the watch counters and what goes to the event bus.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"
#include "framework/events/EventDispatcher.h"
#include "services/ads/DummyMediation.h"
#include "services/ads/Mediation.h"
#include "tests/services/AdsTestSupport.h"

namespace {

using adstest::AdsTest;
using adstest::ScriptedMediation;
using adstest::wallSeconds;
using engine::LogLevel;
using Event = Mediation::InterstitialEvent;
using VideoType = Mediation::VideoHandler::Type;

// The tests play the ad SDK themselves: StartScripted hands over an adapter whose ready flags they
// set and whose events they fire, then Drain gives queued work its turn before the result is
// checked. The facade is static, so tests that run several cases call Mediation::Reset between
// them, and wallSeconds is the clock that paces interstitials.
class MediationTest : public AdsTest {};

// --- interstitial rule -------------------------------------------------------------------------

struct RuleCase {
    const char* name;
    // Lowest level at which the rule can say yes: with 3, level 2 is refused even after 1000 s,
    // while level 3 passes at 20 s.
    int startStage;
    int levelsWon; // InterstitialIntervalLevelsWon
    int level;
    Event event;
    // Seconds on the wall clock between start-up and the question; 19.9 is refused and 20.0 is
    // enough.
    double elapsed;
    // Compared with levelsWon: reaching it opens the rule before the interval is over, but just
    // for GameWon, so 999 of 999 passes after 5 s on a win and fails on a loss.
    int wonCount;
    bool expected;
};

TEST_F(MediationTest, InterstitialRuleFollowsStageIntervalAndWonLevels)
{
    const RuleCase cases[] = {
        {"right after start-up", 0, 999, 0, Event::GameWon, 0.0, 0, false},
        {"just before the interval", 0, 999, 0, Event::GameLost, 19.9, 0, false},
        {"at the interval", 0, 999, 0, Event::GameLost, 20.0, 0, true},
        {"well after the interval", 0, 999, 5, Event::None, 300.0, 0, true},
        {"below the start stage", 3, 999, 2, Event::GameLost, 1000.0, 0, false},
        {"at the start stage", 3, 999, 3, Event::GameLost, 20.0, 0, true},
        {"won levels reach the count", 0, 999, 4, Event::GameWon, 5.0, 999, true},
        {"won levels count only for a win", 0, 999, 4, Event::GameLost, 5.0, 999, false},
        {"a lowered won-levels count", 0, 2, 4, Event::GameWon, 1.0, 2, true},
        {"one won level short", 0, 2, 4, Event::GameWon, 1.0, 1, false},
        {"won levels do not beat the start stage", 5, 2, 4, Event::GameWon, 1.0, 9, false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mediation::Reset();
        // Start-up sets the pacing clock, so the wall clock is put at 5000 before it and moved on
        // after it. The settings and the won count go in after the Reset that ends the previous
        // case.
        wallSeconds = 5000.0;
        StartScripted();
        Mediation::SetInterstitialStartStage(c.startStage);
        Mediation::SetInterstitialIntervalLevelsWon(c.levelsWon);
        Mediation::InterstitialLevelWonCount = c.wonCount;
        wallSeconds = 5000.0 + c.elapsed;
        EXPECT_EQ(Mediation::ShouldShowInterstitialAds(c.level, c.event), c.expected);
    }
}

TEST_F(MediationTest, InterstitialRuleLogsWhatItDecidedOn)
{
    StartScripted();
    Mediation::InterstitialLevelWonCount = 2;
    wallSeconds += 12.5;
    Mediation::ShouldShowInterstitialAds(3, Event::GameWon, "menu");
    EXPECT_TRUE(Logged(LogLevel::Info,
                       "<color=green>Mediation.TriggerInterstitialEvent</color>: level=3, event=GameWon, "
                       "data=menu, time since last=12.5, level won=2"));
}

// --- interstitial trigger ----------------------------------------------------------------------

TEST_F(MediationTest, SecondWinWithinTheIntervalGoesOnAtOnce)
{
    ScriptedMediation& ads = StartScripted();
    ads.interstitialReady = true;
    int finals = 0;
    wallSeconds += 30.0;

    Mediation::TriggerInterstitialEvent(1, Event::GameWon, "", [&] { ++finals; });
    EXPECT_EQ(ads.interstitialShows, 1);
    EXPECT_EQ(finals, 0) << "the game waits for the interstitial to close";
    EXPECT_EQ(Mediation::InterstitialLevelWonCount, 0);

    ads.OnInterstitialDisplayed("");
    ads.OnInterstitialDismissed("");
    Drain();
    EXPECT_EQ(finals, 1);
    EXPECT_EQ(ads.interstitialLoads, 2) << "one at start-up, one after the close";

    // The ad is made ready again so that pacing alone can refuse the second trigger: 10 s is under
    // the interval, and one won level is too few to override it.
    ads.interstitialReady = true;
    Mediation::InterstitialLevelWonCount = 1;
    wallSeconds += 10.0;
    Mediation::TriggerInterstitialEvent(2, Event::GameWon, "", [&] { ++finals; });
    EXPECT_EQ(finals, 2) << "within 20 s of the close: no interstitial, the game goes on";
    EXPECT_EQ(ads.interstitialShows, 1);
}

TEST_F(MediationTest, NoInterstitialReadyGoesOnAndSaysSo)
{
    ScriptedMediation& ads = StartScripted();
    // Time allows an interstitial here but interstitialReady was left false, so the callback has
    // to run inside the call, without a Drain.
    wallSeconds += 60.0;
    int finals = 0;
    Mediation::TriggerInterstitialEvent(1, Event::GameLost, "", [&] { ++finals; });
    EXPECT_EQ(finals, 1);
    EXPECT_EQ(ads.interstitialShows, 0);
    EXPECT_TRUE(Logged(LogLevel::Error, "Mediation.TriggerInterstitialEvent: No Interstitial to Show"));
}

TEST_F(MediationTest, InterstitialThatFailsToDisplayLetsTheGameGoOn)
{
    ScriptedMediation& ads = StartScripted();
    ads.interstitialReady = true;
    wallSeconds += 60.0;
    int finals = 0;
    Mediation::InterstitialLevelWonCount = 3;
    Mediation::TriggerInterstitialEvent(1, Event::GameWon, "", [&] { ++finals; });
    ads.OnInterstitialDisplayFailed("", 509);
    Drain();
    EXPECT_EQ(finals, 1);
    EXPECT_EQ(ads.interstitialLoads, 2);
    EXPECT_EQ(Mediation::InterstitialLevelWonCount, 3) << "nothing was shown: the won count stays";
    // A close that follows the failure finds no callback left, as the failure has already used it
    // up; otherwise the game would go on twice.
    ads.OnInterstitialDismissed("");
    Drain();
    EXPECT_EQ(finals, 1) << "the parked callback runs once";

    // Nor did the pacing clock restart: the next end of a run may show one at once.
    Mediation::Reset();
    ScriptedMediation& again = StartScripted();
    again.interstitialReady = true;
    wallSeconds += 60.0;
    Mediation::TriggerInterstitialEvent(1, Event::GameWon, "", [] {});
    again.OnInterstitialDisplayFailed("", 509);
    Drain();
    again.interstitialReady = true; // the re-request came back
    // No wall time has passed since the failed show, so a second show is possible just because the
    // 60 s still count from start-up.
    Mediation::TriggerInterstitialEvent(1, Event::GameWon, "", [] {});
    EXPECT_EQ(again.interstitialShows, 2);
}

TEST_F(MediationTest, DisplayedInterstitialsAreCountedAndStored)
{
    // The stored count is written before start-up so that the first read picks it up: 7 from the
    // store plus this display makes 8, in memory, in the prefs and in the analytics event.
    engine::Prefs::SetInt(Mediation::WatchInterstitialCountKey, 7);
    ScriptedMediation& ads = StartScripted();
    ads.OnInterstitialDisplayed("");
    Drain();
    EXPECT_EQ(Mediation::WatchInterstitialCount(), 8);
    EXPECT_EQ(engine::Prefs::GetInt(Mediation::WatchInterstitialCountKey), 8);
    EXPECT_TRUE(SessionSettings::AppPausedByAds);
    EXPECT_NE(AnalyticsEvent("Watch Interstitials").find("\"8\""), std::string::npos);
}

// --- rewarded video ----------------------------------------------------------------------------

enum class Step { Displayed, Clicked, Reward, Dismissed, DisplayFailed };

// One video told as the order of its SDK events, with how often the two callbacks have run at the
// end. In each case the counts add up to 1: the caller gets one answer, whatever the order.
struct LifeCycleCase {
    const char* name;
    std::vector<Step> steps;
    int completes;
    int notCompletes;
};

TEST_F(MediationTest, RewardedVideoOutcomeReachesTheCallerOnceAtTheEnd)
{
    const LifeCycleCase cases[] = {
        {"paid, then closed", {Step::Displayed, Step::Clicked, Step::Reward, Step::Dismissed}, 1, 0},
        {"closed without reward", {Step::Displayed, Step::Dismissed}, 0, 1},
        {"failed to display", {Step::DisplayFailed}, 0, 1},
        {"reward after the close", {Step::Displayed, Step::Dismissed, Step::Reward}, 0, 1},
        {"closed twice", {Step::Displayed, Step::Reward, Step::Dismissed, Step::Dismissed}, 1, 0},
    };
    for (const LifeCycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mediation::Reset();
        ScriptedMediation& ads = StartScripted();
        ads.rewardedReady = true;
        int completes = 0;
        int notCompletes = 0;
        ASSERT_TRUE(Mediation::ShowRewardedVideo(
            VideoType::SecondChance, [&] { ++completes; }, [&] { ++notCompletes; }));
        bool dismissed = false;
        for (Step step : c.steps) {
            switch (step) {
            case Step::Displayed: ads.OnRewardedAdDisplayed(""); break;
            case Step::Clicked: ads.OnRewardedAdClicked(""); break;
            case Step::Reward: ads.OnRewardedAdReceivedReward("", Mediation::Reward("Second Chance", 1)); break;
            case Step::Dismissed: ads.OnRewardedAdDismissed(""); break;
            case Step::DisplayFailed: ads.OnRewardedAdDisplayFailed("", 509); break;
            }
            Drain();
            // Dismissed and DisplayFailed both end a video. In the paid case the sum must still be
            // 0 after Reward, and complete runs at Dismissed.
            dismissed = dismissed || step == Step::Dismissed || step == Step::DisplayFailed;
            if (!dismissed) {
                EXPECT_EQ(completes + notCompletes, 0) << "nothing before the video ends";
            }
        }
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(notCompletes, c.notCompletes);
    }
}

TEST_F(MediationTest, RewardedVideoStepsReachTheBusAndTheCounters)
{
    std::vector<Tandem::EventType> seen;
    struct Recorder {
        std::vector<Tandem::EventType>* seen;
        void On(Tandem::EventType type, const std::any&) { seen->push_back(type); }
    } recorder{&seen};
    // The handler keeps a pointer to the local recorder, so the listeners are removed further
    // down, before it goes out of scope. They are added ahead of StartScripted because start-up
    // itself sends the first event, MopubInitialized.
    auto handler = EventDispatcher::Handler::Bind<&Recorder::On>(&recorder);
    for (auto type : {Tandem::EventType::MopubInitialized, Tandem::EventType::IncentivizedAvailabilityChanged,
                      Tandem::EventType::AdsAudioStart, Tandem::EventType::AdsAudioFinihs})
        EventDispatcher::Instance().AddListener(type, handler, 0);

    engine::Prefs::SetInt(Mediation::WatchVideoCountKey, 3);
    ScriptedMediation& ads = StartScripted();
    EXPECT_TRUE(Mediation::SdkInitialized());
    EXPECT_EQ(ads.rewardedLoads, 1);
    EXPECT_EQ(ads.interstitialLoads, 1);
    ASSERT_EQ(ads.bannerLoads.size(), 1u);
    EXPECT_EQ(ads.bannerLoads[0], Mediation::BannerPosition::BottomCenter);

    ads.OnRewardedAdLoaded("");
    ads.rewardedReady = true;
    Mediation::InterstitialLevelWonCount = 4;
    Mediation::ShowRewardedVideo(VideoType::SecondChance, nullptr, nullptr);
    ads.OnRewardedAdDisplayed("");
    ads.OnRewardedAdReceivedReward("", Mediation::Reward("Second Chance", 1));
    ads.OnRewardedAdDismissed("");
    Drain();

    for (auto type : {Tandem::EventType::MopubInitialized, Tandem::EventType::IncentivizedAvailabilityChanged,
                      Tandem::EventType::AdsAudioStart, Tandem::EventType::AdsAudioFinihs})
        EventDispatcher::Instance().RemoveListener(type, handler);

    using T = Tandem::EventType;
    // Availability changes twice: once for the video that loaded, and once after the audio end
    // that comes with the close.
    EXPECT_EQ(seen, (std::vector<T>{T::MopubInitialized, T::IncentivizedAvailabilityChanged, T::AdsAudioStart,
                                    T::AdsAudioFinihs, T::IncentivizedAvailabilityChanged}));
    EXPECT_EQ(Mediation::WatchVideoCount(), 4);
    EXPECT_EQ(engine::Prefs::GetInt(Mediation::WatchVideoCountKey), 4);
    EXPECT_EQ(ads.rewardedLoads, 2) << "a new video is asked for at the close";
    EXPECT_EQ(Mediation::InterstitialLevelWonCount, 0) << "a reward restarts the interstitial clock";
    // No wall time passes after the reward and the won count is 0, so neither the interval nor the
    // won levels can let an interstitial through.
    EXPECT_FALSE(Mediation::ShouldShowInterstitialAds(0, Event::GameWon));
    EXPECT_TRUE(SessionSettings::AppPausedByAds);
    EXPECT_TRUE(Logged(LogLevel::Info, "<color=green>Mediation.OnRewaredVideoReceivedReward</color>: , "
                                       "Reward(Second Chance, 1)"));
    EXPECT_TRUE(Logged(LogLevel::Info, "Delay reward to video dismissed"));
}

TEST_F(MediationTest, NewRequestWhileShowingEndsTheFirstAndTakesTheOutcome)
{
    ScriptedMediation& ads = StartScripted();
    ads.rewardedReady = true;
    // One number serves both callbacks of the first video: complete adds 100 and not-complete adds
    // 1, so 1 means told once that it will not pay, and 101 would mean that both ran.
    int first = 0;
    int secondComplete = 0;
    ASSERT_TRUE(Mediation::ShowRewardedVideo(
        VideoType::SecondChance, [&] { first += 100; }, [&] { ++first; }));
    ads.OnRewardedAdDisplayed("");
    Drain();

    ads.rewardedReady = true;
    EXPECT_TRUE(Mediation::ShowRewardedVideo(
        VideoType::SecondChance, [&] { ++secondComplete; }, nullptr));
    EXPECT_EQ(first, 1) << "the first caller hears at once that its video will not pay";
    EXPECT_TRUE(Logged(LogLevel::Error, "Another incentivized seems to be in progress: SecondChance"));

    // The SDK reports a single reward and close; they go to the second caller, whose callbacks
    // have replaced the first ones.
    ads.OnRewardedAdReceivedReward("", Mediation::Reward("Second Chance", 1));
    ads.OnRewardedAdDismissed("");
    Drain();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(secondComplete, 1);
}

TEST_F(MediationTest, NoVideoReadyFailsAtOnce)
{
    ScriptedMediation& ads = StartScripted();
    int notCompletes = 0;
    // Type None is logged as an error but does not end the call: it goes on to the availability
    // check, which logs the second error. The caller is still told just once.
    EXPECT_FALSE(Mediation::ShowRewardedVideo(VideoType::None, nullptr, [&] { ++notCompletes; }));
    EXPECT_EQ(notCompletes, 1);
    EXPECT_EQ(ads.rewardedShows, 0);
    EXPECT_TRUE(Logged(LogLevel::Error, "Mediation.ShowRewardedVideo: Show incentivized with invalid type"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Mediation.ShowRewardedVideo: No incentivized available"));
}

TEST_F(MediationTest, LateRewardDoesNotPayTheNextVideo)
{
    ScriptedMediation& ads = StartScripted();
    ads.rewardedReady = true;
    int firstNotComplete = 0;
    Mediation::ShowRewardedVideo(VideoType::SecondChance, nullptr, [&] { ++firstNotComplete; });
    ads.OnRewardedAdDisplayed("");
    // The close comes ahead of the reward, so the first caller is not paid; the reward that trails
    // in raises the watch count but changes nothing for that caller.
    ads.OnRewardedAdDismissed("");
    ads.OnRewardedAdReceivedReward("", Mediation::Reward("Second Chance", 1));
    Drain();
    EXPECT_EQ(firstNotComplete, 1);
    EXPECT_EQ(Mediation::WatchVideoCount(), 1) << "the late reward is still counted";

    ads.rewardedReady = true;
    int completes = 0;
    int notCompletes = 0;
    // A new show has to start without a reward on record. If the one from the first video were
    // kept, the close below would count as paid and run complete.
    Mediation::ShowRewardedVideo(
        VideoType::SecondChance, [&] { ++completes; }, [&] { ++notCompletes; });
    ads.OnRewardedAdDisplayed("");
    ads.OnRewardedAdDismissed("");
    Drain();
    EXPECT_EQ(completes, 0) << "closed early: the earlier video's reward must not pay for this one";
    EXPECT_EQ(notCompletes, 1);
}

TEST_F(MediationTest, CallbackMayAskForTheNextVideoAtOnce)
{
    ScriptedMediation& ads = StartScripted();
    int retries = 0;
    // The lambda calls itself through the std::function, captured by reference because it has no
    // value yet while the lambda is built. A failed request runs retry inside ShowRewardedVideo,
    // so the calls nest: retries goes 1, 2, 3 and the third does not ask again. The facade must be
    // done with a callback before it runs it, as the callback may hand it a new one.
    std::function<void()> retry = [&] {
        if (++retries < 3) Mediation::ShowRewardedVideo(VideoType::SecondChance, nullptr, retry);
    };
    Mediation::ShowRewardedVideo(VideoType::SecondChance, nullptr, retry);
    EXPECT_EQ(retries, 3);
    EXPECT_EQ(ads.rewardedShows, 0);
}

TEST_F(MediationTest, VideoMilestonesEveryFiftyUpToTwoThousand)
{
    struct Case {
        int before;
        const char* milestone; // none: no milestone event
    };
    // A milestone falls on each multiple of 50 from 50 to 2000: 49 + 1 = 50 reports one, 48 + 1 =
    // 49 does not, and 2049 + 1 = 2050 is a multiple but past the end.
    const Case cases[] = {
        {0, nullptr},   {48, nullptr}, {49, "Watch 50 Videos"}, {99, "Watch 100 Videos"}, {1999, "Watch 2000 Videos"},
        {2049, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Mediation::Reset();
        engine::Prefs::SetInt(Mediation::WatchVideoCountKey, c.before);
        ScriptedMediation& ads = StartScripted();
        LogSink().Clear();
        ads.OnRewardedAdReceivedReward("", Mediation::Reward("Second Chance", 1));
        Drain();
        EXPECT_EQ(Mediation::WatchVideoCount(), c.before + 1);
        int milestones = 0;
        // The search goes on to 2100 and tries each multiple of 50, so an event sent for the wrong
        // number is caught too.
        for (int n = 50; n <= 2100; n += 50)
            if (!AnalyticsEvent(engine::Format("Watch {0} Videos", n)).empty()) ++milestones;
        if (c.milestone) {
            EXPECT_FALSE(AnalyticsEvent(c.milestone).empty());
            EXPECT_EQ(milestones, 1);
        } else {
            EXPECT_EQ(milestones, 0);
        }
        // The quotes make the match exact: a count of 1 would otherwise be found inside 100.
        std::string count = "\"" + std::to_string(c.before + 1) + "\"";
        EXPECT_NE(AnalyticsEvent("Watch Videos").find(count), std::string::npos);
    }
}

TEST_F(MediationTest, CountersAreReadOnceAndSurviveARestart)
{
    engine::Prefs::SetInt(Mediation::WatchVideoCountKey, 12);
    EXPECT_EQ(Mediation::WatchVideoCount(), 12);
    engine::Prefs::SetInt(Mediation::WatchVideoCountKey, 40);
    EXPECT_EQ(Mediation::WatchVideoCount(), 12) << "cached after the first read";
    // The setter updates the cached value and the prefs together, so 13 replaces the 40 that was
    // stored without the facade knowing. Reset then drops the cache but not the prefs, and the
    // next read goes to the store again.
    Mediation::SetWatchVideoCount(13);
    EXPECT_EQ(engine::Prefs::GetInt(Mediation::WatchVideoCountKey), 13);
    Mediation::Reset(); // as a new run of the app
    EXPECT_EQ(Mediation::WatchVideoCount(), 13);
}

// --- retries -----------------------------------------------------------------------------------

struct RetryKind {
    const char* name;
    int cap;
    const char* message; // with {0} for the seconds
    void (*fail)(ScriptedMediation&);
    void (*load)(ScriptedMediation&);
    // Number of load requests so far, the one at start-up included; a rise tells that a retry went
    // out.
    int (*requests)(const ScriptedMediation&);
};

const RetryKind retryKinds[] = {
    {"rewarded", 15, "Mediation.DelayRequestRewardedVideo: Request new rewarded video in {0} seconds",
     [](ScriptedMediation& a) { a.OnRewardedAdLoadFailed("", 508); },
     [](ScriptedMediation& a) { a.OnRewardedAdLoaded(""); },
     [](const ScriptedMediation& a) { return a.rewardedLoads; }},
    {"interstitial", 25, "Mediation.DelayRequestInterstitial: Request new Interstitial in {0} seconds",
     [](ScriptedMediation& a) { a.OnInterstitialLoadFailed("", 508); },
     [](ScriptedMediation& a) { a.OnInterstitialLoaded(""); },
     [](const ScriptedMediation& a) { return a.interstitialLoads; }},
};

TEST_F(MediationTest, RetryDelaysGrowByASecondUpToTheCap)
{
    for (const RetryKind& kind : retryKinds) {
        SCOPED_TRACE(kind.name);
        Mediation::Reset();
        ScriptedMediation& ads = StartScripted();
        std::vector<int> waited;
        // Two failures beyond the cap show that the delay stays there: for rewarded the waits are
        // 1, 2 and so on up to 15, then 15 and 15 again.
        for (int failure = 1; failure <= kind.cap + 2; ++failure) {
            int before = kind.requests(ads);
            LogSink().Clear();
            kind.fail(ads);
            Drain();
            int frames = 0;
            // Steps frame by frame until the next request; the limit of 3600 frames, a minute,
            // ends the loop if no retry comes.
            while (kind.requests(ads) == before && frames < 60 * 60) {
                Frames(1);
                ++frames;
            }
            // 60 frames make a second. Rounding takes up a frame or so of slack: 121 / 60 is about
            // 2.02 and gives 2.
            waited.push_back(static_cast<int>(std::lround(frames / 60.0)));
            int expected = std::min(failure, kind.cap);
            EXPECT_TRUE(Logged(LogLevel::Error, engine::Format(kind.message, expected))) << "failure " << failure;
        }
        std::vector<int> expected;
        for (int failure = 1; failure <= kind.cap + 2; ++failure) expected.push_back(std::min(failure, kind.cap));
        EXPECT_EQ(waited, expected);

        // A success starts the sequence again.
        kind.load(ads);
        Drain();
        LogSink().Clear();
        kind.fail(ads);
        Drain();
        EXPECT_TRUE(Logged(LogLevel::Error, engine::Format(kind.message, 1)));
    }
}

TEST_F(MediationTest, PendingRetrySwallowsFurtherFailures)
{
    for (const RetryKind& kind : retryKinds) {
        SCOPED_TRACE(kind.name);
        Mediation::Reset();
        ScriptedMediation& ads = StartScripted();
        int before = kind.requests(ads);
        // The first failure sets a 1 s retry and the other two find it pending, so they neither
        // add a request nor lengthen the next delay. The failure after the retry therefore waits 2
        // s, not 4.
        kind.fail(ads);
        kind.fail(ads);
        kind.fail(ads);
        Drain();
        Seconds(1.1);
        EXPECT_EQ(kind.requests(ads), before + 1) << "one retry for three failures";
        LogSink().Clear();
        kind.fail(ads);
        Drain();
        EXPECT_TRUE(Logged(LogLevel::Error, engine::Format(kind.message, 2))) << "the counter did not advance";
    }
}

TEST_F(MediationTest, RetryWaitsInGameTime)
{
    ScriptedMediation& ads = StartScripted();
    engine::Time::SetTimeScale(0.5f);
    ads.OnInterstitialLoadFailed("", 508);
    Drain();
    int before = ads.interstitialLoads;
    // At half speed 1.5 s of real time is 0.75 s of game time, short of the 1 s delay; with 0.7 s
    // more it is 2.2 s, or 1.1 s of game time, and the retry goes out.
    Seconds(1.5);
    EXPECT_EQ(ads.interstitialLoads, before) << "1 s of game time is 2 s of real time at half speed";
    Seconds(0.7);
    EXPECT_EQ(ads.interstitialLoads, before + 1);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(MediationTest, ExpiredAndDismissedAdsAreRequestedAgainAtOnce)
{
    ScriptedMediation& ads = StartScripted();
    int interstitials = ads.interstitialLoads;
    // The two kinds differ here: an expired interstitial is requested again as soon as the event
    // is handled, while an expired video goes through the same delay as a failed load, starting at
    // 1 s.
    ads.OnInterstitialExpired("");
    Drain();
    EXPECT_EQ(ads.interstitialLoads, interstitials + 1);
    EXPECT_TRUE(Logged(LogLevel::Error, "Mediation.OnInterstitialExpired: "));

    int rewarded = ads.rewardedLoads;
    ads.OnRewardedAdExpired("");
    Drain();
    EXPECT_EQ(ads.rewardedLoads, rewarded) << "an expired video waits for its retry";
    EXPECT_TRUE(Logged(LogLevel::Error, "Request new rewarded video in 1 seconds"));
}

// --- banner, start-up, no adapter --------------------------------------------------------------

TEST_F(MediationTest, BannerIsLoadedOnceAtTheFirstPosition)
{
    ScriptedMediation& ads = StartScripted();
    // Start-up has loaded the banner at BottomCenter, so these two calls load nothing more,
    // whatever position they name: each just adds a show, and start-up itself adds none.
    Mediation::ShowBanner(Mediation::BannerPosition::TopCenter);
    Mediation::ShowBanner(Mediation::BannerPosition::TopLeft);
    ASSERT_EQ(ads.bannerLoads.size(), 1u);
    EXPECT_EQ(ads.bannerLoads[0], Mediation::BannerPosition::BottomCenter) << "LoadAllAds came first";
    EXPECT_EQ(ads.bannerShows, 2);
}

TEST_F(MediationTest, SecondInitializeOnlyLogs)
{
    ScriptedMediation& ads = StartScripted();
    // The first adapter stays in charge, so ads can still be used and its initializeCalls stays at
    // 1, whether the later call brings an adapter or not.
    Mediation::Initialize(std::make_unique<ScriptedMediation>());
    Mediation::Initialize();
    EXPECT_EQ(ads.initializeCalls, 1);
    EXPECT_TRUE(Logged(LogLevel::Info, "Mediation is already initialized"));
}

TEST_F(MediationTest, BeforeInitializeEverythingFailsSafely)
{
    int finals = 0;
    int notCompletes = 0;
    // No adapter has been set at this point. Calls that take a callback still run it, so the game
    // does not wait for an ad that cannot come.
    EXPECT_FALSE(Mediation::IsRewardedAvailable());
    EXPECT_FALSE(Mediation::ShowRewardedVideo(VideoType::SecondChance, nullptr, [&] { ++notCompletes; }));
    Mediation::ShowBanner(Mediation::BannerPosition::BottomCenter);
    Mediation::TriggerInterstitialEvent(0, Event::GameLost, "", [&] { ++finals; });
    EXPECT_EQ(notCompletes, 1);
    EXPECT_EQ(finals, 1);
    EXPECT_TRUE(Logged(LogLevel::Error, "Mediation.ShowBanner: Mediation is not initialized"));

    ScriptedMediation& ads = StartScripted();
    EXPECT_EQ(ads.bannerLoads.size(), 1u) << "the early ShowBanner did not use up the one banner load";
}

TEST_F(MediationTest, WithoutAnSdkTheFacadeStartsAfterTwoSecondsAndHasNoAds)
{
    Mediation::Initialize(std::make_unique<DummyMediation>());
    EXPECT_FALSE(Mediation::SdkInitialized());
    Seconds(1.9);
    EXPECT_FALSE(Mediation::SdkInitialized());
    Seconds(0.2);
    EXPECT_TRUE(Mediation::SdkInitialized());

    int notCompletes = 0;
    int finals = 0;
    EXPECT_FALSE(Mediation::ShowRewardedVideo(VideoType::SecondChance, nullptr, [&] { ++notCompletes; }));
    // 60 s clears the interval, so what sends the game on is that the dummy adapter has no ad, not
    // the pacing rule.
    wallSeconds += 60.0;
    Mediation::TriggerInterstitialEvent(1, Event::GameWon, "", [&] { ++finals; });
    EXPECT_EQ(notCompletes, 1);
    EXPECT_EQ(finals, 1);
}

} // namespace

// The simulated ad network: latency, fill, error codes, showing through the headless screen,
// instant mode, pause, its own callback thread, and the --ads text.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/ads/AdsSettings.h"
#include "services/ads/sdk/AdNetwork.h"
#include "services/ads/sdk/AdNetworkHost.h"
#include "services/ads/sdk/HeadlessAdOverlay.h"
#include "tests/support/TestSupport.h"

namespace {

/// A network of the test's own with every callback written down as text, and the thread it came on.
class AdNetworkTest : public testsupport::EngineTest {
protected:
    // Registers every handler before any test calls Configure or Init, so no early callback is
    // missed. Each one goes through Note as plain text, which lets a test compare content and
    // order across different callbacks with one vector comparison.
    AdNetworkTest()
    {
        AdNetworkCallbacks c;
        c.bannerLoaded = [this] { Note("bannerLoaded"); };
        c.bannerLoadFailed = [this](const AdNetworkError& e) { Note("bannerLoadFailed " + std::to_string(e.code)); };
        c.bannerClicked = [this] { Note("bannerClicked"); };
        c.interstitialReady = [this] { Note("interstitialReady"); };
        c.interstitialLoadFailed = [this](const AdNetworkError& e) {
            Note("interstitialLoadFailed " + std::to_string(e.code) + " " + e.description);
        };
        c.interstitialShowSucceeded = [this] { Note("interstitialShown"); };
        c.interstitialShowFailed = [this](const AdNetworkError& e) {
            Note("interstitialShowFailed " + std::to_string(e.code));
        };
        c.interstitialClicked = [this] { Note("interstitialClicked"); };
        c.interstitialClosed = [this] { Note("interstitialClosed"); };
        c.rewardedVideoOpened = [this] { Note("rewardedOpened"); };
        c.rewardedVideoClosed = [this] { Note("rewardedClosed"); };
        c.rewardedVideoAvailabilityChanged = [this](bool a) { Note(a ? "available" : "unavailable"); };
        c.rewardedVideoRewarded = [this](const AdPlacement& p) {
            Note("rewarded " + p.rewardName + " " + std::to_string(p.rewardAmount));
        };
        c.rewardedVideoShowFailed = [this](const AdNetworkError& e) {
            Note("rewardedShowFailed " + std::to_string(e.code));
        };
        c.rewardedVideoClicked = [this](const AdPlacement&) { Note("rewardedClicked"); };
        network.SetCallbacks(std::move(c));
        // Needed for the "rewarded ..." note to arrive at all; RewardsNeedClientSideCallbacks
        // switches it off again and sees the video open and close with no reward.
        network.SetClientSideCallbacks(true);
    }

    // Configure comes before Init so that the loads begun at start already use the test's fill,
    // latency and seed. Tests that need other units pass their own list; leaving out
    // "rewardedvideo" keeps its "available" notes out of the comparisons.
    void Start(AdNetworkOptions options,
               const std::vector<std::string>& units = {"rewardedvideo", "interstitial", "banner"})
    {
        network.Configure(options);
        network.Init("4b7fa1c3", units);
        // The cast gives null if the host's overlay is of another type, so the tests that use
        // screen depend on the host choosing the headless one.
        screen = dynamic_cast<HeadlessAdOverlay*>(AdNetworkHost::Attach(network)->Overlay());
    }

    static AdNetworkOptions Options(float fill, float latency, bool instant = false)
    {
        AdNetworkOptions options;
        options.fillRate = fill;
        options.latency = latency;
        options.instant = instant;
        return options;
    }

    // Hands over the notes and leaves the list empty in one locked step, so each expectation
    // covers only what happened since the previous Take and no note from another thread is lost in
    // between.
    std::vector<std::string> Take()
    {
        std::lock_guard guard(mutex);
        return std::exchange(notes, {});
    }

    AdNetwork network;
    HeadlessAdOverlay* screen = nullptr;
    std::mutex mutex;
    std::vector<std::string> notes;
    // Atomic because Note raises it outside the mutex, on whichever thread the callback came.
    std::atomic<int> onMainThread{0};

private:
    // May run on the network's thread while the test body is in Take, hence the lock around the
    // list.
    void Note(const std::string& text)
    {
        if (std::this_thread::get_id() == mainThread) ++onMainThread;
        std::lock_guard guard(mutex);
        notes.push_back(text);
    }
    // Taken while the fixture is being constructed, on the thread that also runs the test body. As
    // a member initialiser it is set before the constructor body registers any callback that reads
    // it.
    std::thread::id mainThread = std::this_thread::get_id();
};

using Notes = std::vector<std::string>;

TEST_F(AdNetworkTest, LoadsAnswerAfterTheLatencyOnTheNetworksOwnThread)
{
    Start(Options(1.0f, 1.5f));
    Frames(1);
    network.LoadInterstitial();
    // 1.4 s is still short of the 1.5 s latency; the further 0.2 s below brings the wait to about
    // 1.6 s and lets both loads answer.
    Seconds(1.4);
    EXPECT_FALSE(network.IsInterstitialReady());
    EXPECT_EQ(Take(), Notes{});
    Seconds(0.2);
    EXPECT_TRUE(network.IsInterstitialReady());
    EXPECT_EQ(Take(), (Notes{"available", "interstitialReady"})) << "the video loaded on its own at start";
    // Zero here means that both notes above were written from a thread other than the one running
    // the test.
    EXPECT_EQ(onMainThread.load(), 0);
}

TEST_F(AdNetworkTest, UnfilledLoadsFailWithTheConfiguredCode)
{
    // A fill rate of 0 refuses every load and a latency of 0 lets the answer come within the next
    // frames, so only the error path is left to observe.
    AdNetworkOptions options = Options(0.0f, 0.0f);
    options.noFillErrorCode = 777;
    Start(options);
    network.LoadInterstitial();
    network.LoadBanner(BannerPlacement::Bottom);
    Frames(2);
    // The video unit was started too and is just as unfilled, yet it adds no note. The other two
    // fail in the order they were asked for.
    EXPECT_EQ(Take(), (Notes{"interstitialLoadFailed 777 No fill", "bannerLoadFailed 777"}))
        << "an unfilled video is retried quietly";
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    // Long enough for one banner retry but not two, since exactly one new note is expected. The
    // interstitial adds none: it is not asked for again until a caller does so.
    Seconds(10.5);
    EXPECT_EQ(Take(), Notes{"bannerLoadFailed 777"}) << "the banner slot asks again by itself";
}

TEST_F(AdNetworkTest, FillRateDecidesRepeatablyFromTheSeed)
{
    // Configuring again with the same seed has to restart the random sequence; otherwise the
    // second run would carry on where the first stopped and give another pattern.
    auto run = [this](std::uint32_t seed) {
        AdNetworkOptions options = Options(0.5f, 0.0f, true);
        options.seed = seed;
        network.Configure(options);
        std::string pattern;
        for (int i = 0; i < 200; ++i) {
            network.LoadInterstitial();
            Frames(1);
            // The whole list must equal this single note, so a failed load, or any stray extra
            // note, counts as '0'.
            bool filled = Take() == Notes{"interstitialReady"};
            pattern += filled ? '1' : '0';
            if (filled) network.ShowInterstitial(); // used up, so the next load is a new one
            Frames(1);
            // Drops the shown and closed notes of the ad just used up; left in the list, they
            // would make the next filled load look unfilled.
            Take();
        }
        return pattern;
    };
    // Only the interstitial unit is started, because a video loading by itself would put
    // "available" among the notes that run compares.
    Start(Options(0.5f, 0.0f, true), {"interstitial"});
    std::string first = run(7);
    std::string again = run(7);
    EXPECT_EQ(first, again);
    auto filled = std::count(first.begin(), first.end(), '1');
    // At a rate of 0.5, 200 loads should fill about 100 times with a standard deviation of about
    // 7. The accepted 71 to 129 is roughly four deviations each way, so it catches a wrong rate
    // without depending on one exact sequence.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
}

TEST_F(AdNetworkTest, InterstitialClosesOnlyOnceItsCloseButtonIsUp)
{
    Start(Options(1.0f, 0.0f), {"interstitial"});
    network.LoadInterstitial();
    Frames(1);
    Take();
    network.ShowInterstitial();
    Frames(1);
    EXPECT_EQ(Take(), Notes{"interstitialShown"});
    ASSERT_TRUE(screen->IsShowing());
    EXPECT_EQ(screen->Shown().closeDelay, 3.0f);
    Seconds(1.0);
    EXPECT_FALSE(screen->PressClose()) << "no close button in the first 3 s";
    // A click is reported but does not end the ad; it closes later, when the delay has run out.
    screen->Click();
    // 1.0 s and 2.1 s make 3.1 s, just past the 3 s delay. PressClose is not called again: the
    // headless screen closes the interstitial by itself once closing is allowed.
    Seconds(2.1);
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_EQ(Take(), (Notes{"interstitialClicked", "interstitialClosed"}));
    EXPECT_FALSE(network.IsInterstitialReady()) << "shown once, then gone";
}

TEST_F(AdNetworkTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd)
{
    Start(Options(1.0f, 0.0f), {"rewardedvideo"});
    Frames(1);
    EXPECT_EQ(Take(), Notes{"available"});

    network.ShowRewardedVideo();
    Frames(1);
    EXPECT_EQ(Take(), (Notes{"rewardedOpened", "unavailable"}));
    // Stops just short of the 5 s video, so neither reward nor close may have come yet; the next
    // 0.2 s passes the end.
    Seconds(4.9);
    EXPECT_EQ(Take(), Notes{});
    Seconds(0.2);
    // The reward comes before the close, so a game may grant it while the video still counts as
    // open. "available" follows because the next video loads by itself, here with no latency.
    EXPECT_EQ(Take(), (Notes{"rewarded Reward 1", "rewardedClosed", "available"}));

    network.ShowRewardedVideo();
    Seconds(2.0);
    // Unlike the interstitial, a rewarded video accepts the close button after 2 s of its 5 s; the
    // price is that no "rewarded" note appears below.
    EXPECT_TRUE(screen->PressClose());
    Frames(2);
    EXPECT_EQ(Take(), (Notes{"rewardedOpened", "unavailable", "rewardedClosed", "available"}))
        << "closed early: no reward";
}

TEST_F(AdNetworkTest, InstantModeCompletesEveryAdAtOnceWithoutAScreen)
{
    // The 30 s latency is there to be ignored: the load still has to answer within the single
    // frame that follows.
    Start(Options(1.0f, 30.0f, true));
    network.SetOverlay(nullptr);
    network.LoadInterstitial();
    Frames(1);
    Take();
    // Both shows are asked for with no frame between them. The interstitial's two notes must come
    // out complete before the video's begin, so the ads do not interleave.
    network.ShowInterstitial();
    network.ShowRewardedVideo();
    Frames(1);
    EXPECT_EQ(Take(), (Notes{"interstitialShown", "interstitialClosed", "rewardedOpened", "unavailable",
                             "rewarded Reward 1", "rewardedClosed", "available"}));
}

TEST_F(AdNetworkTest, ShowsFailWhenNothingIsReadyOrThereIsNoScreen)
{
    AdNetworkOptions options = Options(1.0f, 0.0f);
    options.notReadyErrorCode = 42;
    Start(options);
    // No interstitial was ever loaded, so this show has nothing to present and fails with the
    // configured code.
    network.ShowInterstitial();
    Frames(1);
    EXPECT_EQ(Take(), (Notes{"available", "interstitialShowFailed 42"}));
    network.SetOverlay(nullptr);
    network.ShowRewardedVideo();
    Frames(1);
    // A missing screen is reported with the same code as an ad that is not ready, so a caller
    // cannot tell the two apart by the number.
    EXPECT_EQ(Take(), Notes{"rewardedShowFailed 42"});
    EXPECT_TRUE(network.IsRewardedVideoAvailable()) << "a failed show does not use the video up";
}

TEST_F(AdNetworkTest, ScreenGoingAwayEndsTheAdAsClosed)
{
    Start(Options(1.0f, 0.0f), {"rewardedvideo"});
    Frames(1);
    network.ShowRewardedVideo();
    Frames(1);
    Take();
    // Destroys the overlay in the middle of the video, after which screen dangles and must not be
    // used. The network has to notice the loss itself and still send the close, or a game waiting
    // for it would hang.
    engine::Object::DestroyImmediate(screen);
    Frames(1);
    EXPECT_EQ(Take(), (Notes{"rewardedClosed", "available"})) << "unpaid; the next video loads";
    EXPECT_FALSE(network.IsShowing());
}

TEST_F(AdNetworkTest, PauseHoldsTheNetworksClock)
{
    Start(Options(1.0f, 1.0f), {"interstitial"});
    Frames(1);
    network.LoadInterstitial();
    Seconds(0.5);
    network.OnApplicationPause(true);
    // Five seconds is far beyond the 1 s latency, so the load would be ready here if paused time
    // counted.
    Seconds(5.0);
    EXPECT_FALSE(network.IsInterstitialReady());
    network.OnApplicationPause(false);
    // Only unpaused time adds up: 0.5 + 0.4 = 0.9 s is still too early, and the next 0.2 s makes
    // 1.1 s.
    Seconds(0.4);
    EXPECT_FALSE(network.IsInterstitialReady());
    Seconds(0.2);
    EXPECT_TRUE(network.IsInterstitialReady());
}

TEST_F(AdNetworkTest, BadAppKeyOrMissingUnitServesNothing)
{
    network.Configure(Options(1.0f, 0.0f));
    // The same key that Start uses, but in upper case: the check is strict about case and refuses
    // it instead of converting it.
    network.Init("4B7FA1C3", {"interstitial"});
    EXPECT_FALSE(network.IsStarted());
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "eight lower-case hexadecimal characters"));
    // Start is not used in this test, so the host is attached by hand. The load is accepted as a
    // call and then answered through the failure callback.
    AdNetworkHost::Attach(network);
    network.LoadInterstitial();
    Frames(1);
    EXPECT_EQ(Take(), Notes{"interstitialLoadFailed 510 Ad unit not started"});

    // An unknown unit name gives only a warning. "banner" is not in the list, so loading one fails
    // with the same 510 as on a network that never started.
    network.Init("4b7fa1c3", {"interstitial", "video"});
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Warning, "unknown ad unit \"video\""));
    network.LoadBanner(BannerPlacement::Top);
    Frames(1);
    EXPECT_EQ(Take(), Notes{"bannerLoadFailed 510"});
}

TEST_F(AdNetworkTest, RewardsNeedClientSideCallbacks)
{
    network.SetClientSideCallbacks(false);
    Start(Options(1.0f, 0.0f, true), {"rewardedvideo"});
    Frames(1);
    Take();
    network.ShowRewardedVideo();
    Frames(1);
    // Even instant mode, which plays the video to its end, leaves out the reward note; the rest of
    // the sequence is unchanged.
    EXPECT_EQ(Take(), (Notes{"rewardedOpened", "unavailable", "rewardedClosed", "available"}));
}

TEST_F(AdNetworkTest, BannerShowsOnceLoadedWhereItWasAskedFor)
{
    Start(Options(1.0f, 0.5f), {"banner"});
    network.LoadBanner(BannerPlacement::Top);
    Frames(1);
    EXPECT_FALSE(screen->IsBannerShown());
    Seconds(0.6);
    EXPECT_TRUE(screen->IsBannerShown());
    EXPECT_EQ(screen->BannerPlacementShown(), BannerPlacement::Top);
    screen->Click();
    network.HideBanner();
    EXPECT_FALSE(screen->IsBannerShown());
    screen->Click(); // hidden: no click
    // Brings the hidden banner back without a new load, as the single "bannerLoaded" below shows.
    // After DestroyBanner nothing is left to display.
    network.DisplayBanner();
    EXPECT_TRUE(screen->IsBannerShown());
    network.DestroyBanner();
    EXPECT_FALSE(screen->IsBannerShown());
    Frames(2);
    EXPECT_EQ(Take(), (Notes{"bannerLoaded", "bannerClicked"}));
}

// --- settings and the --ads text --------------------------------------------------------------------

class AdsSettingsTest : public testsupport::EngineTest {};

// Pins the values stored in the asset, so a deliberate change there needs the same change here.
TEST_F(AdsSettingsTest, AssetCarriesTheAppKeyUnitsAndNetworkBehaviour)
{
    auto settings = AdsSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->appKey, "4b7fa1c3");
    EXPECT_EQ(settings->adUnits, (std::vector<std::string>{"rewardedvideo", "interstitial", "banner"}));
    EXPECT_FLOAT_EQ(settings->network.fillRate, 0.9f);
    EXPECT_FLOAT_EQ(settings->network.latency, 1.5f);
    EXPECT_EQ(settings->network.noFillErrorCode, 508);
    EXPECT_FLOAT_EQ(settings->network.interstitialCloseDelay, 3.0f);
    EXPECT_FLOAT_EQ(settings->network.rewardedDuration, 5.0f);
}

// Items are applied on top of the options passed in, so one object can go through several texts.
// The first text also covers spaces around items, a negative code and the largest 32-bit seed.
TEST(AdsArgumentTest, GoodItemsChangeOnlyWhatTheyName)
{
    AdNetworkOptions options;
    std::string error;
    ASSERT_TRUE(
        ParseAdsArgument(" fill=0.8, latency=1.5 ,instant,error=-7,show-error=9,seed=4294967295", options, error))
        << error;
    EXPECT_FLOAT_EQ(options.fillRate, 0.8f);
    EXPECT_FLOAT_EQ(options.latency, 1.5f);
    EXPECT_TRUE(options.instant);
    EXPECT_EQ(options.noFillErrorCode, -7);
    EXPECT_EQ(options.notReadyErrorCode, 9);
    EXPECT_EQ(options.seed, 4294967295u);
    // No item in the text sets this code, so it must keep its default.
    EXPECT_EQ(options.notStartedErrorCode, AdNetworkOptions().notStartedErrorCode);

    ASSERT_TRUE(ParseAdsArgument("instant=0", options, error));
    EXPECT_FALSE(options.instant);
    // A wholly empty text is accepted, whereas an empty item beside a comma is an error in the
    // test below.
    ASSERT_TRUE(ParseAdsArgument("", options, error));
    // Both ends of the ranges are allowed: 0 for fill and 60 for latency.
    ASSERT_TRUE(ParseAdsArgument("fill=0,latency=60", options, error));
    EXPECT_FLOAT_EQ(options.fillRate, 0.0f);
}

TEST(AdsArgumentTest, BadItemsAreNamedAndChangeNothing)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Several cases sit just outside a limit: 2147483648 is one more than a signed 32-bit integer
    // holds. "nan" needs its own case because it compares false with both bounds, so a check for
    // "below 0 or above 1" would let it pass. An overlong name is cut short in the message.
    const Case cases[] = {
        {"fill=1.5", "--ads: fill must be a number from 0 to 1, got '1.5'"},
        {"fill=-0.1", "--ads: fill must be a number from 0 to 1, got '-0.1'"},
        {"fill=nan", "--ads: fill must be a number from 0 to 1, got 'nan'"},
        {"fill=0.5x", "--ads: fill must be a number from 0 to 1, got '0.5x'"},
        {"latency=61", "--ads: latency must be seconds from 0 to 60, got '61'"},
        {"latency=", "--ads: 'latency' needs a value after '='"},
        {"latency", "--ads: 'latency' needs a value, as in latency=..."},
        {"instant=yes", "--ads: instant must be 0, 1, true or false, got 'yes'"},
        {"error=2147483648", "--ads: error must be a 32-bit integer, got '2147483648'"},
        {"seed=-1", "--ads: seed must be an integer from 0 to 4294967295, got '-1'"},
        {"fill=0.5,,instant", "--ads: empty item (two commas in a row, or one at an end)"},
        {"fill=0.5,", "--ads: empty item (two commas in a row, or one at an end)"},
        {"fill=0.5,fill=0.6", "--ads: 'fill' is given twice"},
        {"speed=2", "--ads: unknown item 'speed' (known: fill, latency, instant, error, show-error, seed)"},
        {"fast", "--ads: unknown item 'fast' (known: fill, latency, instant, error, show-error, seed)"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx=1",
         "--ads: unknown item 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (known: fill, latency, instant, error, "
         "show-error, seed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AdNetworkOptions options;
        // A value that no case contains, so a partial write would show. In "fill=0.5,,instant" the
        // first item is good, yet 0.25 must survive: nothing may be stored until the whole text
        // has been accepted.
        options.fillRate = 0.25f;
        std::string error;
        EXPECT_FALSE(ParseAdsArgument(c.text, options, error));
        EXPECT_EQ(error, c.message);
        EXPECT_FLOAT_EQ(options.fillRate, 0.25f) << "a bad text leaves the options as they were";
    }
}

} // namespace

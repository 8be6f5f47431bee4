// The adapters: the relays' log lines and main-thread hand-over, the ad network adapter's mapping of
// network callbacks onto events, and its operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/time/Time.h"
#include "services/ads/IronSourceMediation.h"
#include "services/ads/sdk/AdNetwork.h"
#include "services/ads/sdk/AdNetworkHost.h"
#include "services/ads/sdk/HeadlessAdOverlay.h"
#include "tests/services/AdsTestSupport.h"

namespace {

using adstest::AdsTest;
using adstest::ScriptedMediation;
using engine::LogLevel;

/// Every event of an adapter as "Event(unit)" lines, with the frame and thread it came on.
class EventLog {
public:
    // The log keeps a mere reference to the adapter and binds its handlers to this object. The
    // adapter must therefore outlive the log, since the destructor still unsubscribes from it.
    explicit EventLog(IMediation& adapter) : adapter(adapter)
    {
// Bind takes the method as a template argument, which must be known at compile time, so a macro
// pairs each event with its handler instead of a loop over a table.
#define ADS_TRACK(event, method) Track(adapter.event(), IMediation::AdUnitEvent::Handler::Bind<&EventLog::method>(this))
        ADS_TRACK(OnInterstitialLoadedEvent, InterstitialLoaded);
        ADS_TRACK(OnInterstitialLoadFailedEvent, InterstitialLoadFailed);
        ADS_TRACK(OnInterstitialDisplayedEvent, InterstitialDisplayed);
        ADS_TRACK(OnInterstitialDisplayFailedEvent, InterstitialDisplayFailed);
        ADS_TRACK(OnInterstitialClickedEvent, InterstitialClicked);
        ADS_TRACK(OnInterstitialDismissedEvent, InterstitialDismissed);
        ADS_TRACK(OnInterstitialExpiredEvent, InterstitialExpired);
        ADS_TRACK(OnRewardedAdLoadedEvent, RewardedLoaded);
        ADS_TRACK(OnRewardedAdLoadFailedEvent, RewardedLoadFailed);
        ADS_TRACK(OnRewardedAdDisplayedEvent, RewardedDisplayed);
        ADS_TRACK(OnRewardedAdDisplayFailedEvent, RewardedDisplayFailed);
        ADS_TRACK(OnRewardedAdClickedEvent, RewardedClicked);
        ADS_TRACK(OnRewardedAdDismissedEvent, RewardedDismissed);
        ADS_TRACK(OnRewardedAdExpiredEvent, RewardedExpired);
#undef ADS_TRACK
        // This event also carries a reward, so its handler has another type and cannot go through
        // Track; the destructor removes it by hand.
        adapter.OnRewardedAdReceivedRewardEvent().Add(IMediation::RewardEvent::Handler::Bind<&EventLog::Reward>(this));
    }
    ~EventLog()
    {
        // Without this the adapter would keep handlers that point to a dead log. For the reward
        // event an equal handler is bound again, so removal relies on handlers matching by object
        // and method.
        for (auto& remove : removals) remove();
        adapter.OnRewardedAdReceivedRewardEvent().Remove(
            IMediation::RewardEvent::Handler::Bind<&EventLog::Reward>(this));
    }
    // A copy would not be subscribed itself, yet its destructor would remove the handlers of the
    // log it was copied from.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Frame and thread are taken when the event arrives, which lets tests check the pacing and the
    // hand-over between threads as well as the order.
    struct Entry {
        std::string text;
        int frame;
        std::thread::id thread;
    };
    std::vector<Entry> entries;

    // Drops frame and thread, so that a whole sequence can be compared in one go; a missing, extra
    // or swapped event then fails the check.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const Entry& e : entries) out.push_back(e.text);
        return out;
    }

private:
    void Track(IMediation::AdUnitEvent& event, IMediation::AdUnitEvent::Handler handler)
    {
        event.Add(handler);
        // The event is captured by reference and must still exist when the closure runs in the
        // destructor, while the handler is copied because the parameter ends with this call.
        removals.push_back([&event, handler] { event.Remove(handler); });
    }

    // The list has no lock, so events must be raised on the thread that reads it. The relays'
    // main-thread queue sees to that, even for callbacks made elsewhere.
    void Record(const std::string& text)
    {
        entries.push_back({text, engine::Time::FrameCount(), std::this_thread::get_id()});
    }
    // The unit is put between the brackets as it comes, so an empty one reads
    // "InterstitialLoaded()". The handlers below follow the same pattern.
    void InterstitialLoaded(const std::string& u) { Record("InterstitialLoaded(" + u + ")"); }
    void InterstitialLoadFailed(const std::string& u) { Record("InterstitialLoadFailed(" + u + ")"); }
    void InterstitialDisplayed(const std::string& u) { Record("InterstitialDisplayed(" + u + ")"); }
    void InterstitialDisplayFailed(const std::string& u) { Record("InterstitialDisplayFailed(" + u + ")"); }
    void InterstitialClicked(const std::string& u) { Record("InterstitialClicked(" + u + ")"); }
    void InterstitialDismissed(const std::string& u) { Record("InterstitialDismissed(" + u + ")"); }
    void InterstitialExpired(const std::string& u) { Record("InterstitialExpired(" + u + ")"); }
    void RewardedLoaded(const std::string& u) { Record("RewardedLoaded(" + u + ")"); }
    void RewardedLoadFailed(const std::string& u) { Record("RewardedLoadFailed(" + u + ")"); }
    void RewardedDisplayed(const std::string& u) { Record("RewardedDisplayed(" + u + ")"); }
    void RewardedDisplayFailed(const std::string& u) { Record("RewardedDisplayFailed(" + u + ")"); }
    void RewardedClicked(const std::string& u) { Record("RewardedClicked(" + u + ")"); }
    void RewardedDismissed(const std::string& u) { Record("RewardedDismissed(" + u + ")"); }
    void RewardedExpired(const std::string& u) { Record("RewardedExpired(" + u + ")"); }
    void Reward(const std::string& u, const Mediation::Reward& r) { Record("Reward(" + u + ", " + r.ToString() + ")"); }

    IMediation& adapter;
    // One undo step for each event added through Track, fourteen in all; the reward event is not
    // among them.
    std::vector<std::function<void()>> removals;
};

// The base fixture drains the main-thread queue before each test. The frame counts below depend on
// that, as an older action would take up a frame of its own.
class AdaptersTest : public AdsTest {};

// One relay call together with the level and exact text of its log line and the text its event
// must leave in the log.
struct RelayCase {
    std::function<void(ScriptedMediation&)> call;
    LogLevel level;
    const char* line;
    const char* event;
};

TEST_F(AdaptersTest, EachRelayLogsOnceThenRaisesItsEventOnALaterFrame)
{
    const Mediation::Reward reward("Coins", 25);
    // Failures and expiries are logged as errors, the rest as information. The error code shows up
    // only in the log line: a load failure with code 508 and an empty unit raises plain
    // "InterstitialLoadFailed()".
    const RelayCase cases[] = {
        {[](auto& a) { a.OnInterstitialLoaded("u7"); }, LogLevel::Info, "ScriptedMediation.OnInterstitialLoaded: u7",
         "InterstitialLoaded(u7)"},
        {[](auto& a) { a.OnInterstitialLoadFailed("", 508); }, LogLevel::Error,
         "ScriptedMediation.OnInterstitialLoadFailed: , error = 508", "InterstitialLoadFailed()"},
        {[](auto& a) { a.OnInterstitialDisplayed("u7"); }, LogLevel::Info,
         "ScriptedMediation.OnInterstitialDisplayed: u7", "InterstitialDisplayed(u7)"},
        {[](auto& a) { a.OnInterstitialDisplayFailed("u7", -3); }, LogLevel::Error,
         "ScriptedMediation.OnInterstitialDisplayFailed: u7, error = -3", "InterstitialDisplayFailed(u7)"},
        {[](auto& a) { a.OnInterstitialClicked("u7"); }, LogLevel::Info, "ScriptedMediation.OnInterstitialClicked: u7",
         "InterstitialClicked(u7)"},
        {[](auto& a) { a.OnInterstitialDismissed("u7"); }, LogLevel::Info,
         "ScriptedMediation.OnInterstitialDismissed: u7", "InterstitialDismissed(u7)"},
        {[](auto& a) { a.OnInterstitialExpired("u7"); }, LogLevel::Error, "ScriptedMediation.OnInterstitialExpired: u7",
         "InterstitialExpired(u7)"},
        {[](auto& a) { a.OnRewardedAdLoaded("u7"); }, LogLevel::Info, "ScriptedMediation.OnRewardedAdLoaded: u7",
         "RewardedLoaded(u7)"},
        {[](auto& a) { a.OnRewardedAdLoadFailed("u7", 510); }, LogLevel::Error,
         "ScriptedMediation.OnRewardedAdLoadFailed: u7, error = 510", "RewardedLoadFailed(u7)"},
        {[](auto& a) { a.OnRewardedAdDisplayed("u7"); }, LogLevel::Info, "ScriptedMediation.OnRewardedAdDisplayed: u7",
         "RewardedDisplayed(u7)"},
        {[](auto& a) { a.OnRewardedAdDisplayFailed("u7", 509); }, LogLevel::Error,
         "ScriptedMediation.OnRewardedAdDisplayFailed: u7, error = 509", "RewardedDisplayFailed(u7)"},
        {[](auto& a) { a.OnRewardedAdClicked("u7"); }, LogLevel::Info, "ScriptedMediation.OnRewardedAdClicked: u7",
         "RewardedClicked(u7)"},
        {[](auto& a) { a.OnRewardedAdDismissed("u7"); }, LogLevel::Info, "ScriptedMediation.OnRewardedAdDismissed: u7",
         "RewardedDismissed(u7)"},
        {[&](auto& a) { a.OnRewardedAdReceivedReward("u7", reward); }, LogLevel::Info,
         "ScriptedMediation.OnRewardedAdReceivedReward: u7, reward = Reward(Coins, 25)",
         "Reward(u7, Reward(Coins, 25))"},
        {[](auto& a) { a.OnRewardedAdExpired("u7"); }, LogLevel::Error, "ScriptedMediation.OnRewardedAdExpired: u7",
         "RewardedExpired(u7)"},
        // SDK text is never a pattern: braces in an ad unit are written as they are.
        {[](auto& a) { a.OnInterstitialLoaded("{0} {x"); }, LogLevel::Info,
         "ScriptedMediation.OnInterstitialLoaded: {0} {x", "InterstitialLoaded({0} {x)"},
    };
    // Declared before the log, so it is destroyed after it and is still there when the log
    // unsubscribes.
    ScriptedMediation adapter;
    EventLog events(adapter);
    for (const RelayCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Both logs are emptied for each case, so the single line and single event expected below
        // belong to this call alone.
        LogSink().Clear();
        events.entries.clear();
        c.call(adapter);
        ASSERT_EQ(LogSink().Entries().size(), 1u);
        EXPECT_EQ(LogSink().Entries()[0].level, c.level);
        EXPECT_EQ(LogSink().Entries()[0].message, c.line);
        EXPECT_TRUE(events.entries.empty()) << "raised on the main-thread queue, not at once";
        // One frame is enough because the queue holds just this action.
        Frames(1);
        EXPECT_EQ(events.Texts(), std::vector<std::string>{c.event});
    }
}

TEST_F(AdaptersTest, CallbacksFromAnotherThreadArriveOnePerFrameInOrderOnTheMainThread)
{
    ScriptedMediation adapter;
    EventLog events(adapter);
    // The thread stands in for an SDK that calls back from a thread of its own. Empty units are
    // passed on as they are.
    std::thread sdk([&] {
        adapter.OnRewardedAdDisplayed("");
        adapter.OnRewardedAdReceivedReward("", Mediation::Reward("Coins", 1));
        adapter.OnRewardedAdDismissed("");
    });
    // Joining before the first frame guarantees that all three actions are queued, so three frames
    // suffice and the frame numbers checked below do not depend on thread timing.
    sdk.join();
    Frames(3);
    ASSERT_EQ(events.Texts(),
              (std::vector<std::string>{"RewardedDisplayed()", "Reward(, Reward(Coins, 1))", "RewardedDismissed()"}));
    // The queue runs one action a frame, so the events must fall on neighbouring frames and not
    // together.
    EXPECT_EQ(events.entries[1].frame, events.entries[0].frame + 1);
    EXPECT_EQ(events.entries[2].frame, events.entries[1].frame + 1);
    for (const auto& e : events.entries) EXPECT_EQ(e.thread, std::this_thread::get_id());
}

TEST_F(AdaptersTest, QueuedEventOfAnAdapterThatIsGoneDoesNothing)
{
    // Held by pointer so that it can be destroyed while its relay's action is still waiting in the
    // queue.
    auto adapter = std::make_unique<ScriptedMediation>();
    adapter->OnInterstitialLoaded("");
    adapter.reset();
    Frames(1); // must not touch the destroyed adapter
    // The action was taken off the queue and dropped; it does not stay behind to cost a later
    // frame.
    EXPECT_EQ(MainThreadExecutor::PendingCount(), 0u);
}

// --- the ad network adapter ----------------------------------------------------------------------

/// The adapter on a network of the test's own, started, with its host and headless screen.
class NetworkAdapterTest : public AdsTest {
protected:
    // The order matters: the network gets its options before the adapter uses it, and the log
    // subscribes before Initialize so that no early event is missed. The host comes last, so the
    // start callback cannot depend on it.
    void Start(AdNetworkOptions options)
    {
        network.Configure(options);
        adapter = std::make_unique<IronSourceMediation>(network);
        events = std::make_unique<EventLog>(*adapter);
        adapter->Initialize([this] { ++started; });
        host = AdNetworkHost::Attach(network);
        // Gives null if the host's overlay is of another kind; the initialization test asserts
        // that it is not, and the banner test relies on it.
        screen = dynamic_cast<HeadlessAdOverlay*>(host->Overlay());
    }
    // The log unsubscribes from the adapter, so it has to go first; the adapter in turn was built
    // on the network member, which outlives both.
    ~NetworkAdapterTest() override
    {
        events.reset();
        adapter.reset();
    }
    /// Frames until the network has made its callbacks and the queue has raised the events.
    void Settle(double seconds = 0.0)
    {
        // Callers pass slightly more than the configured latency, such as 0.6 for 0.5, so the
        // answer is due by then. The two frames let callbacks reach the queue, and Drain then
        // gives each queued event its frame.
        Seconds(seconds);
        Frames(2);
        Drain();
    }

    // Declared ahead of the adapter and the log, since members are destroyed in reverse order and
    // both depend on it.
    AdNetwork network;
    std::unique_ptr<IronSourceMediation> adapter;
    std::unique_ptr<EventLog> events;
    AdNetworkHost* host = nullptr;
    HeadlessAdOverlay* screen = nullptr;
    // A counter rather than a flag, so a callback made twice would show as 2.
    int started = 0;
};

// The tests use a fill rate of 0 to make a load fail and 1 to make it succeed, which keeps
// outcomes predictable. The reward name set here returns in the text of the reward event.
AdNetworkOptions Options(float fill, float latency, bool instant = false)
{
    AdNetworkOptions options;
    options.fillRate = fill;
    options.latency = latency;
    options.instant = instant;
    options.rewardName = "Second Chance";
    return options;
}

TEST_F(NetworkAdapterTest, InitializeStartsTheNetworkAndCallsBackAtOnce)
{
    // The latency is a full second and no frame has run by the first check, so a start callback
    // that waited for the network would leave the counter at 0.
    Start(Options(1.0f, 1.0f));
    EXPECT_EQ(started, 1) << "no answer of the network is waited for";
    EXPECT_TRUE(network.IsStarted());
    for (const char* unit : {"rewardedvideo", "interstitial", "banner"}) EXPECT_TRUE(network.IsUnitStarted(unit));
    EXPECT_TRUE(adapter->HasUserConsent());
    ASSERT_NE(screen, nullptr);
    for (const char* line :
         {"IronSourceMediation.Initialize: Starting the ad network", "IronSourceMediation.Initialize: Advertiser id: ",
          "IronSourceMediation.Initialize: Validating the integration",
          "IronSourceMediation.Initialize: Engine version: ",
          "IronSourceMediation.Initialize: Starting with app key 4b7fa1c3"})
        EXPECT_TRUE(Logged(LogLevel::Info, line)) << line;
}

TEST_F(NetworkAdapterTest, ADroppedSecondAdapterLeavesTheLiveOneListening)
{
    // With a fill rate of 0 the load surely fails, and that one event proves the live adapter is
    // still registered. Destroying the unused adapter may undo only its own registration.
    Start(Options(0.0f, 0.5f));
    // What a second start-up does: an adapter made for it is dropped unused.
    std::make_unique<IronSourceMediation>(network).reset();
    adapter->LoadInterstitial();
    Settle(0.6);
    EXPECT_EQ(events->Texts(), std::vector<std::string>{"InterstitialLoadFailed()"});
}

TEST_F(NetworkAdapterTest, LoadFailureCode508IsLoggedThenRaisedWithTheEmptyUnit)
{
    Start(Options(0.0f, 0.5f));
    adapter->LoadInterstitial();
    Settle(0.6);
    // The code reaches the log but not the event, which carries just the unit, empty for this
    // adapter.
    EXPECT_TRUE(Logged(LogLevel::Error, "IronSourceMediation.OnInterstitialLoadFailed: , error = 508"));
    EXPECT_EQ(events->Texts(), std::vector<std::string>{"InterstitialLoadFailed()"});
    // A later frame than 0 shows that the event came through running frames and not from within
    // the load call.
    EXPECT_NE(events->entries[0].frame, 0);
}

TEST_F(NetworkAdapterTest, RewardedVideoArrivesByItselfAndItsStepsComeOnePerFrame)
{
    // Instant mode makes the one-second latency irrelevant, so Settle needs no extra time. The
    // first ad loads without anyone asking for it.
    Start(Options(1.0f, 1.0f, true));
    Settle();
    ASSERT_EQ(events->Texts(), std::vector<std::string>{"RewardedLoaded()"});
    ASSERT_TRUE(adapter->IsRewardedAvailable());
    // Raises no event of its own: a RewardedLoaded caused by this call would appear as an
    // additional entry in the sequence checked below.
    adapter->LoadRewarded(); // only asks
    events->entries.clear();

    adapter->ShowRewarded();
    Settle();
    // The reward comes before the dismissal, and the closing RewardedLoaded is the next ad, again
    // fetched without a request.
    ASSERT_EQ(events->Texts(), (std::vector<std::string>{"RewardedDisplayed()", "Reward(, Reward(Second Chance, 1))",
                                                         "RewardedDismissed()", "RewardedLoaded()"}));
    // Starts at the second entry because each one is compared with its predecessor.
    for (std::size_t i = 1; i < events->entries.size(); ++i)
        EXPECT_EQ(events->entries[i].frame, events->entries[i - 1].frame + 1);
}

TEST_F(NetworkAdapterTest, RewardedAvailabilityTurningFalseRaisesNothing)
{
    // Not instant this time: the ad is still on screen after the 0.1 seconds waited below, so
    // neither reward nor dismissal can have arrived.
    Start(Options(1.0f, 0.0f));
    Settle();
    // Removes the RewardedLoaded from the start, leaving only what the show itself causes.
    events->entries.clear();
    adapter->ShowRewarded();
    Settle(0.1);
    EXPECT_FALSE(adapter->IsRewardedAvailable());
    EXPECT_EQ(events->Texts(), std::vector<std::string>{"RewardedDisplayed()"})
        << "the network's 'no longer available' has no event of its own";
}

TEST_F(NetworkAdapterTest, BannerPositionsMapToTopOrBottom)
{
    struct Case {
        Mediation::BannerPosition position;
        BannerPlacement placement;
    };
    using P = Mediation::BannerPosition;
    // Only the three top positions map to the top. The network side knows just two placements
    // here, so Centered falls to the bottom along with the rest.
    const Case cases[] = {{P::TopLeft, BannerPlacement::Top},       {P::TopCenter, BannerPlacement::Top},
                          {P::TopRight, BannerPlacement::Top},      {P::Centered, BannerPlacement::Bottom},
                          {P::BottomLeft, BannerPlacement::Bottom}, {P::BottomCenter, BannerPlacement::Bottom},
                          {P::BottomRight, BannerPlacement::Bottom}};
    Start(Options(1.0f, 0.2f));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        // Clears the banner of the previous round, so that the placement read below comes from
        // this load and not from an earlier position.
        adapter->DestroyBanner();
        adapter->LoadBanner(c.position);
        Settle(0.3);
        // Nobody has called ShowBanner yet: a loaded banner appears by itself.
        ASSERT_TRUE(screen->IsBannerShown());
        EXPECT_EQ(screen->BannerPlacementShown(), c.placement);
    }
    // Hiding keeps the banner loaded, so ShowBanner brings it back at once, without another load
    // or a frame in between.
    adapter->HideBanner();
    EXPECT_FALSE(screen->IsBannerShown());
    adapter->ShowBanner();
    EXPECT_TRUE(screen->IsBannerShown());
    EXPECT_TRUE(Logged(LogLevel::Info, "IronSourceMediation.BannerAdLoadedEvent: "));
}

TEST_F(NetworkAdapterTest, ConsentIsPassedToTheNetwork)
{
    Start(Options(1.0f, 0.0f));
    adapter->SetHasUserConsent(true);
    EXPECT_TRUE(network.Consent());
    // Ending on false separates the two sides: the network stores what it was told, while the
    // adapter's own answer stays true whatever was set.
    adapter->SetHasUserConsent(false);
    EXPECT_FALSE(network.Consent());
    EXPECT_TRUE(adapter->HasUserConsent()) << "the adapter answers true without asking";
}

} // namespace

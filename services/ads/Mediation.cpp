/*
 * Decides when interstitials may appear, pays out rewarded videos and keeps ads loaded, all
 * through one adapter. Initialize stores, subscribes to and starts that adapter; its events come
 * back to the handlers here, which update the single State, dispatch game events, log analytics
 * and ask for further ads. A show call parks the caller's callback in State, and the event for the
 * close or the display failure takes it out and runs it. Failed loads are retried through Executor
 * after growing waits.
 */
#include "services/ads/Mediation.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "bridge/exec/Executor.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/routine/Routine.h"
#include "engine/text/Format.h"
#include "framework/events/EventDispatcher.h"
#include "kit/time/TimeUtils.h"
#include "services/ads/IMediation.h"
#include "services/ads/IronSourceMediation.h"
#include "services/ads/SessionSettings.h"
#include "services/analytics/Analytics.h"

namespace {

constexpr int RewardedRetryCapSeconds = 15;
constexpr int InterstitialRetryCapSeconds = 25;
// Counts 50, 100 and so on up to 2000 get an analytics event of their own.
constexpr int VideoMilestoneStep = 50;
constexpr int VideoMilestoneLast = 2000;

struct State {
    bool initialized = false;
    std::unique_ptr<IMediation> mediation;
    bool sdkInitialized = false;
    // Set from the show request until the video is dismissed or fails to display; the events in
    // between read the video type from it.
    std::shared_ptr<Mediation::VideoHandler> currentHandler;
    // Carries the reward event over to the dismissal, because the two arrive separately.
    bool rewardReceived = false;
    // The `final` of the interstitial on its way, empty when nobody waits for its close.
    std::function<void()> interstitialDismissHandler;
    /// The pacing as it was before the interstitial now on its way: a display failure puts it back,
    /// since nothing was shown.
    std::optional<std::pair<double, int>> pacingBeforeShow;
    // Start of the current interval, in seconds of Now(). Start-up, a show, a close and a reward
    // all move it.
    double lastShownInterstitialSeconds = 0.0;
    int interstitialStartStage = 0;
    double interstitialIntervalSeconds = 20.0;
    // At 999 wins the early way through ShouldShowInterstitialAds is practically shut until
    // SetInterstitialIntervalLevelsWon lowers the limit.
    int interstitialIntervalLevelsWon = 999;
    // Length of the latest retry wait, not of the next one; at 0 the next wait is one second.
    int delayRequestDuration = 0;
    int delayRequestInterstitialDuration = 0;
    engine::RoutineHandle requestRewardedVideoRoutine;
    engine::RoutineHandle requestInterstitialRoutine;
    bool bannerCreated = false;
    // Empty means not yet read from Prefs, which a plain 0 could not tell apart from a stored 0.
    std::optional<int> watchVideoCount;
    std::optional<int> watchInterstitialCount;
};

// Built on first use. No lock guards it and adapter events touch it on the main thread, so calls
// into Mediation belong on that thread too.
State& Shared()
{
    static State state;
    return state;
}

// Kept outside State, so a clock given to SetClock survives Reset. Null selects
// TimeUtils::CurrentSeconds.
Mediation::Clock wallClock = nullptr;

double Now() { return wallClock ? wallClock() : TimeUtils::CurrentSeconds(); }

void Info(std::string_view method, const std::string& message)
{
    engine::Log::Info("<color=green>Mediation." + std::string(method) + "</color>: " + message);
}

void Error(std::string_view method, const std::string& message)
{
    engine::Log::Error("Mediation." + std::string(method) + ": " + message);
}

/// The adapter, or none with an error: every operation needs Initialize to have run first.
IMediation* Adapter(std::string_view method)
{
    IMediation* adapter = Shared().mediation.get();
    if (!adapter) Error(method, "Mediation is not initialized");
    return adapter;
}

void Dispatch(Tandem::EventType type) { EventDispatcher::Instance().Dispatch(type); }

// None also covers an event that finds no handler waiting, such as a reward arriving after the
// dismissal took the handler out.
Mediation::VideoHandler::Type CurrentType()
{
    const auto& handler = Shared().currentHandler;
    return handler ? handler->type : Mediation::VideoHandler::Type::None;
}

// Callbacks run after the state is cleared, so one that asks for the next video starts afresh.
void Run(const std::function<void()>& callback)
{
    if (callback) callback();
}

} // namespace

std::string Mediation::Reward::ToString() const { return engine::Format("Reward({0}, {1})", label, amount); }

// --- start-up ----------------------------------------------------------------------------------

void Mediation::Initialize()
{
    // Checked before the overload does so, to avoid constructing an IronSourceMediation only to
    // throw it away.
    if (Shared().initialized) {
        engine::Log::Info("Mediation is already initialized");
        return;
    }
    Initialize(std::make_unique<IronSourceMediation>());
}

void Mediation::Initialize(std::unique_ptr<IMediation> adapter)
{
    State& s = Shared();
    if (s.initialized) {
        engine::Log::Info("Mediation is already initialized");
        return;
    }
    if (!adapter) {
        Error("Initialize", "no adapter given");
        return;
    }
    // The adapter must be in place before it is started: IronSourceMediation runs its callback
    // inside Initialize, and OnSdkInitializedEvent then loads ads through Adapter().
    s.mediation = std::move(adapter);
    s.initialized = true;
    // Handlers are attached before the start, so events raised while the SDK starts find their
    // subscribers.
    Subscribe(*s.mediation);
    s.mediation->Initialize(&Mediation::OnSdkInitializedEvent);

    // The first interstitial delay is 0, so none can come in the first interval after start-up.
    s.lastShownInterstitialSeconds = Now() + 0.0;
    // Pacing values set earlier are overwritten here, so the setters have lasting effect only
    // after Initialize. With these defaults and a start at clock 1000, the time rule first passes
    // at 1020.
    s.interstitialIntervalSeconds = 20.0;
    InterstitialLevelWonCount = 0;
    s.interstitialIntervalLevelsWon = 999;
    s.interstitialStartStage = 0;
}

void Mediation::Reset()
{
    State& s = Shared();
    // The waits are stopped first; a retry left running would fire into the fresh State, where no
    // adapter exists.
    s.requestRewardedVideoRoutine.Stop();
    s.requestInterstitialRoutine.Stop();
    // Handlers come off while the adapter still exists, because assigning a new State destroys it.
    if (s.mediation) Unsubscribe(*s.mediation);
    s = State();
    // This counter is not part of State, so the assignment above does not clear it.
    InterstitialLevelWonCount = 0;
}

void Mediation::Subscribe(IMediation& adapter)
{
    using Unit = IMediation::AdUnitEvent::Handler;
    // Each Add needs a Remove of the same function in Unsubscribe, since AdEvent::Remove finds a
    // registration by comparing handlers.
    adapter.OnInterstitialLoadedEvent().Add(Unit(&OnInterstitialLoaded));
    adapter.OnInterstitialLoadFailedEvent().Add(Unit(&OnInterstitialLoadFailed));
    adapter.OnInterstitialDisplayedEvent().Add(Unit(&OnInterstitialDisplayed));
    adapter.OnInterstitialClickedEvent().Add(Unit(&OnInterstitialClicked));
    adapter.OnInterstitialDismissedEvent().Add(Unit(&OnInterstitialDismissed));
    adapter.OnInterstitialExpiredEvent().Add(Unit(&OnInterstitialExpired));
    adapter.OnRewardedAdLoadedEvent().Add(Unit(&OnRewaredVideoLoaded));
    adapter.OnRewardedAdLoadFailedEvent().Add(Unit(&OnRewaredVideoFailedToLoad));
    adapter.OnRewardedAdDisplayedEvent().Add(Unit(&OnRewaredVideoDisplayed));
    adapter.OnRewardedAdDisplayFailedEvent().Add(Unit(&OnRewaredVideoDisplayFailed));
    adapter.OnRewardedAdClickedEvent().Add(Unit(&OnRewaredVideoClicked));
    adapter.OnRewardedAdDismissedEvent().Add(Unit(&OnRewaredVideoDismissed));
    adapter.OnRewardedAdReceivedRewardEvent().Add(IMediation::RewardEvent::Handler(&OnRewaredVideoReceivedReward));
    adapter.OnRewardedAdExpiredEvent().Add(Unit(&OnRewardedVideoExpired));
    // Without this a failed interstitial would keep the game waiting for a close that never comes.
    adapter.OnInterstitialDisplayFailedEvent().Add(Unit(&OnInterstitialDisplayFailed));
}

void Mediation::Unsubscribe(IMediation& adapter)
{
    using Unit = IMediation::AdUnitEvent::Handler;
    adapter.OnInterstitialLoadedEvent().Remove(Unit(&OnInterstitialLoaded));
    adapter.OnInterstitialLoadFailedEvent().Remove(Unit(&OnInterstitialLoadFailed));
    adapter.OnInterstitialDisplayedEvent().Remove(Unit(&OnInterstitialDisplayed));
    adapter.OnInterstitialClickedEvent().Remove(Unit(&OnInterstitialClicked));
    adapter.OnInterstitialDismissedEvent().Remove(Unit(&OnInterstitialDismissed));
    adapter.OnInterstitialExpiredEvent().Remove(Unit(&OnInterstitialExpired));
    adapter.OnRewardedAdLoadedEvent().Remove(Unit(&OnRewaredVideoLoaded));
    adapter.OnRewardedAdLoadFailedEvent().Remove(Unit(&OnRewaredVideoFailedToLoad));
    adapter.OnRewardedAdDisplayedEvent().Remove(Unit(&OnRewaredVideoDisplayed));
    adapter.OnRewardedAdDisplayFailedEvent().Remove(Unit(&OnRewaredVideoDisplayFailed));
    adapter.OnRewardedAdClickedEvent().Remove(Unit(&OnRewaredVideoClicked));
    adapter.OnRewardedAdDismissedEvent().Remove(Unit(&OnRewaredVideoDismissed));
    adapter.OnRewardedAdReceivedRewardEvent().Remove(IMediation::RewardEvent::Handler(&OnRewaredVideoReceivedReward));
    adapter.OnRewardedAdExpiredEvent().Remove(Unit(&OnRewardedVideoExpired));
    adapter.OnInterstitialDisplayFailedEvent().Remove(Unit(&OnInterstitialDisplayFailed));
}

void Mediation::OnSdkInitializedEvent()
{
    Info("OnSdkInitializedEvent", "");
    Dispatch(Tandem::EventType::MopubInitialized);
    Shared().sdkInitialized = true;
    // First request of each kind. Later ones come from the dismissal, failure and expiry handlers.
    LoadAllAds();
}

bool Mediation::SdkInitialized() { return Shared().sdkInitialized; }

void Mediation::SetClock(Clock seconds) { wallClock = seconds; }

// --- requests and retries ----------------------------------------------------------------------

void Mediation::RequestRewardedVideo()
{
    IMediation* adapter = Adapter("RequestRewardedVideo");
    if (!adapter) return;
    adapter->LoadRewarded();
    Analytics::LogAdRequest(ToString(AdType::Rewarded));
}

void Mediation::RequestInterstitial()
{
    IMediation* adapter = Adapter("RequestInterstitial");
    if (!adapter) return;
    adapter->LoadInterstitial();
    Analytics::LogAdRequest(ToString(AdType::Interstitial));
}

void Mediation::LoadAllAds()
{
    RequestRewardedVideo();
    RequestInterstitial();
    LoadBanner(BannerPosition::BottomCenter);
}

void Mediation::DelayRequestRewardedVideo()
{
    State& s = Shared();
    Executor* executor = Executor::Instance();
    // One wait at a time: a failure during a pending wait neither lengthens it nor adds a second
    // request. Without an Executor nothing is scheduled and the wait does not grow.
    if (s.requestRewardedVideoRoutine.IsRunning() || !executor) return;
    // Successive waits are 1, 2, 3 seconds and so on up to 15, and stay at 15 until
    // OnRewaredVideoLoaded sets the value back to 0.
    s.delayRequestDuration = std::min(s.delayRequestDuration + 1, RewardedRetryCapSeconds);
    Error("DelayRequestRewardedVideo",
          engine::Format("Request new rewarded video in {0} seconds", s.delayRequestDuration));
    s.requestRewardedVideoRoutine = executor->Delay(
        static_cast<float>(s.delayRequestDuration),
        [] {
            // The handle is emptied before the request, so a failure of that request finds no wait
            // pending and can schedule the next one.
            Shared().requestRewardedVideoRoutine = {};
            RequestRewardedVideo();
        },
        false);
}

void Mediation::DelayRequestInterstitial()
{
    State& s = Shared();
    Executor* executor = Executor::Instance();
    if (s.requestInterstitialRoutine.IsRunning() || !executor) return;
    // Grows like the rewarded wait but up to 25 seconds, and starts over after
    // OnInterstitialLoaded.
    s.delayRequestInterstitialDuration = std::min(s.delayRequestInterstitialDuration + 1, InterstitialRetryCapSeconds);
    Error("DelayRequestInterstitial",
          engine::Format("Request new Interstitial in {0} seconds", s.delayRequestInterstitialDuration));
    s.requestInterstitialRoutine = executor->Delay(
        static_cast<float>(s.delayRequestInterstitialDuration),
        [] {
            Shared().requestInterstitialRoutine = {};
            RequestInterstitial();
        },
        false);
}

// --- banner ------------------------------------------------------------------------------------

void Mediation::LoadBanner(BannerPosition position)
{
    State& s = Shared();
    // The first position wins. Once LoadAllAds has asked for BottomCenter, a later ShowBanner with
    // TopCenter shows the banner loaded for the bottom.
    if (s.bannerCreated) return;
    IMediation* adapter = Adapter("LoadBanner");
    if (!adapter) return;
    adapter->LoadBanner(position);
    // Set only after an adapter took the request, so a call made before Initialize does not block
    // a later one.
    s.bannerCreated = true;
}

void Mediation::ShowBanner(BannerPosition position)
{
    LoadBanner(position);
    if (IMediation* adapter = Adapter("ShowBanner")) adapter->ShowBanner();
}

void Mediation::HideBanner()
{
    if (IMediation* adapter = Adapter("HideBanner")) adapter->HideBanner();
}

void Mediation::DestroyBanner()
{
    if (IMediation* adapter = Adapter("DestroyBanner")) adapter->DestroyBanner();
}

// --- rewarded video ----------------------------------------------------------------------------

bool Mediation::IsRewardedAvailable()
{
    IMediation* adapter = Adapter("IsRewardedAvailable");
    // Without an adapter the answer is false, and Adapter() has logged the error.
    return adapter && adapter->IsRewardedAvailable();
}

bool Mediation::ShowRewardedVideo(VideoHandler::Type type, std::function<void()> onComplete,
                                  std::function<void()> onNotComplete)
{
    return ShowRewardedVideo(std::make_shared<VideoHandler>(type, std::move(onComplete), std::move(onNotComplete)));
}

// True means only that the adapter was asked to show; the outcome reaches the handler's callbacks
// with a later event. False means onNotComplete has already run, except for a null handler, which
// has no callbacks to run.
bool Mediation::ShowRewardedVideo(std::shared_ptr<VideoHandler> handler)
{
    State& s = Shared();
    if (!handler) {
        Error("ShowRewardedVideo", "no handler given");
        return false;
    }
    Info("ShowRewardedVideo", engine::Format("type={0}", ToString(handler->type)));
    if (s.currentHandler) {
        Error("ShowRewardedVideo",
              engine::Format("Another incentivized seems to be in progress: {0}", ToString(handler->type)));
        // State holds one handler, so the earlier caller is told that its video did not complete
        // before the new handler takes the place.
        Run(std::exchange(s.currentHandler, nullptr)->onNotComplete);
    } else {
        // A reward that came after its video was closed must not pay for this one.
        s.rewardReceived = false;
    }
    // This is only reported; a video of type None is still shown.
    if (handler->type == VideoHandler::Type::None) Error("ShowRewardedVideo", "Show incentivized with invalid type");
    // Stored before the show, because the display, click and reward events look the type up here.
    s.currentHandler = handler;
    if (ShowRewardedVideo()) return true;

    Error("ShowRewardedVideo", "No incentivized available");
    std::shared_ptr<VideoHandler> failed = std::exchange(s.currentHandler, nullptr);
    if (failed) Run(failed->onNotComplete);
    return false;
}

bool Mediation::ShowRewardedVideo()
{
    if (!IsRewardedAvailable()) return false;
    // The pointer is set at this point, since IsRewardedAvailable returns false without an
    // adapter.
    Shared().mediation->ShowRewarded();
    return true;
}

void Mediation::OnRewaredVideoLoaded(const std::string&)
{
    Info("OnRewaredVideoLoaded", "");
    Shared().delayRequestDuration = 0;
    Dispatch(Tandem::EventType::IncentivizedAvailabilityChanged);
}

void Mediation::OnRewaredVideoFailedToLoad(const std::string& adUnit)
{
    Error("OnRewaredVideoFailedToLoad", adUnit);
    // Waiting before the next request keeps a network that fails at once from being asked over and
    // over.
    DelayRequestRewardedVideo();
}

void Mediation::OnRewaredVideoDisplayed(const std::string&)
{
    Info("OnRewaredVideoDisplayed", "");
    SessionSettings::AppPausedByAds = true;
    Dispatch(Tandem::EventType::AdsAudioStart);
    Analytics::LogVideoShow(ToString(CurrentType()));
}

void Mediation::OnRewaredVideoClicked(const std::string&)
{
    Info("OnRewaredVideoClicked", "");
    Analytics::LogVideoClicked(ToString(CurrentType()));
}

void Mediation::OnRewaredVideoReceivedReward(const std::string& adUnit, const Mediation::Reward& reward)
{
    State& s = Shared();
    Info("OnRewaredVideoReceivedReward", engine::Format("{0}, {1}", adUnit, reward.ToString()));
    Analytics::LogVideoComplete(ToString(CurrentType()));
    int count = WatchVideoCount() + 1;
    SetWatchVideoCount(count);
    // After 49 videos the next one makes 50 and logs "Watch 50 Videos". 2050 is a multiple of 50
    // too, but lies past the last milestone, so it gets only the general event below.
    if (count % VideoMilestoneStep == 0 && count <= VideoMilestoneLast)
        Analytics::LogEvent(engine::Format("Watch {0} Videos", count));
    Analytics::LogEvent("Watch Videos", "Count", std::to_string(count));
    // Only a note for OnRewaredVideoDismissed: onComplete waits until the video is closed, so the
    // game does not pay out behind it.
    s.rewardReceived = true;
    Info("OnRewaredVideoReceivedReward", "Delay reward to video dismissed");
    // A reward holds the next interstitial back as an interstitial would.
    s.lastShownInterstitialSeconds = Now();
    InterstitialLevelWonCount = 0;
}

void Mediation::OnRewaredVideoDismissed(const std::string&)
{
    State& s = Shared();
    Info("OnRewaredVideoDismissed", "");
    Dispatch(Tandem::EventType::AdsAudioFinihs);
    RequestRewardedVideo();
    std::shared_ptr<VideoHandler> handler = std::exchange(s.currentHandler, nullptr);
    // Reading the flag also clears it, so one reward pays for one video. A video closed without a
    // reward event leaves it false, and onNotComplete runs.
    bool rewarded = std::exchange(s.rewardReceived, false);
    if (handler) Run(rewarded ? handler->onComplete : handler->onNotComplete);
    Dispatch(Tandem::EventType::IncentivizedAvailabilityChanged);
}

void Mediation::OnRewaredVideoDisplayFailed(const std::string& adUnit)
{
    Error("OnRewaredVideoDisplayFailed", adUnit);
    std::shared_ptr<VideoHandler> handler = std::exchange(Shared().currentHandler, nullptr);
    if (handler) Run(handler->onNotComplete);
    // A display failure asks for the next video at once, whereas a failed load or an expiry goes
    // through the growing delay.
    RequestRewardedVideo();
    Analytics::LogEvent("Video Display Failed");
    Dispatch(Tandem::EventType::IncentivizedAvailabilityChanged);
}

void Mediation::OnRewardedVideoExpired(const std::string& adUnit)
{
    Error("OnRewardedVideoExpired", adUnit);
    DelayRequestRewardedVideo();
    Analytics::LogEvent("Video Expired");
    Dispatch(Tandem::EventType::IncentivizedAvailabilityChanged);
}

// --- interstitial ------------------------------------------------------------------------------

bool Mediation::ShouldShowInterstitialAds(int level, InterstitialEvent evnt, const std::string& data)
{
    const State& s = Shared();
    double elapsed = Now() - s.lastShownInterstitialSeconds;
    Info("TriggerInterstitialEvent",
         engine::Format("level={0}, event={1}, data={2}, time since last={3}, level won={4}", level, ToString(evnt),
                        data, elapsed, InterstitialLevelWonCount));
    // The start stage outranks the other rules: below it no interstitial comes, however long ago
    // the last one was.
    if (level < s.interstitialStartStage) return false;
    // With the default 20 seconds and the interval started at 100, a call at 119 does not pass
    // here and one at 120 does.
    if (elapsed >= s.interstitialIntervalSeconds) return true;
    // The early way through, open to won levels alone. With the limit lowered to 3, a GameWon call
    // at count 3 passes even five seconds after the last interstitial, while GameLost still has to
    // wait.
    return evnt == InterstitialEvent::GameWon && InterstitialLevelWonCount >= s.interstitialIntervalLevelsWon;
}

void Mediation::TriggerInterstitialEvent(int level, InterstitialEvent evnt, const std::string&,
                                         std::function<void()> final)
{
    State& s = Shared();
    s.interstitialDismissHandler = nullptr;
    // The rule is applied here as well, so a caller that did not ask beforehand is still paced. A
    // denial runs `final` before returning, which lets the game go on.
    if (!ShouldShowInterstitialAds(level, evnt)) {
        Run(final);
        return;
    }
    if (!IsInterstitialAvaliable()) {
        Run(final);
        Error("TriggerInterstitialEvent", "No Interstitial to Show");
        return;
    }
    // Stored before the show, so that the close or display failure event finds it; the game moves
    // on from there.
    s.interstitialDismissHandler = std::move(final);
    s.pacingBeforeShow = std::pair(s.lastShownInterstitialSeconds, InterstitialLevelWonCount);
    ShowInterstitial();
    // The interval starts now for the time being, and the close moves it again. A display failure
    // arrives later as a queued event, so the values it puts back are not overwritten by these
    // lines.
    s.lastShownInterstitialSeconds = Now();
    InterstitialLevelWonCount = 0;
}

bool Mediation::IsInterstitialAvaliable()
{
    IMediation* adapter = Adapter("IsInterstitialAvaliable");
    return adapter && adapter->IsInterstitialAvailable();
}

void Mediation::ShowInterstitial()
{
    if (!IsInterstitialAvaliable()) {
        Info("ShowInterstitial", "No Interstitial Available");
        return;
    }
    // The availability check above also guarantees an adapter, so the pointer needs no test of its
    // own.
    Shared().mediation->ShowInterstitial();
    Analytics::LogEvent("Interstitial Show");
}

void Mediation::OnInterstitialLoaded(const std::string& adUnit)
{
    Info("OnInterstitialLoaded", adUnit);
    Shared().delayRequestInterstitialDuration = 0;
}

void Mediation::OnInterstitialLoadFailed(const std::string& adUnit)
{
    Error("OnInterstitialLoadFailed", adUnit);
    DelayRequestInterstitial();
}

void Mediation::OnInterstitialDisplayed(const std::string& adUnit)
{
    Info("OnInterstitialDisplayed", adUnit);
    // The interstitial did appear, so the saved pacing must not be put back any more.
    Shared().pacingBeforeShow.reset();
    int count = WatchInterstitialCount() + 1;
    SetWatchInterstitialCount(count);
    Analytics::LogEvent("Watch Interstitials", "Count", std::to_string(count));
    SessionSettings::AppPausedByAds = true;
}

void Mediation::OnInterstitialClicked(const std::string& adUnit) { Info("OnInterstitialClicked", adUnit); }

void Mediation::OnInterstitialDismissed(const std::string& adUnit)
{
    State& s = Shared();
    Info("OnInterstitialDismissed ", adUnit);
    // The interval counts from the close, not from the show: shown at 100 and closed at 130, the
    // next one is due at 150 with the default 20 seconds.
    s.lastShownInterstitialSeconds = Now();
    Run(std::exchange(s.interstitialDismissHandler, nullptr));
    // Loading begins right after a close, which leaves the coming interval for it.
    RequestInterstitial();
}

void Mediation::OnInterstitialDisplayFailed(const std::string& adUnit)
{
    Error("OnInterstitialDisplayFailed", adUnit);
    State& s = Shared();
    // If the interval had started at 40 with 2 wins and the show at 100 failed, 40 and 2 return,
    // so the next request passes the time rule at once. The exchange empties the saved pair, which
    // keeps it from being applied twice.
    if (auto before = std::exchange(s.pacingBeforeShow, std::nullopt)) {
        s.lastShownInterstitialSeconds = before->first;
        InterstitialLevelWonCount = before->second;
    }
    // The waiting `final` runs here as it would after a close, since the failed interstitial
    // brings no other answer.
    Run(std::exchange(s.interstitialDismissHandler, nullptr));
    RequestInterstitial();
}

void Mediation::OnInterstitialExpired(const std::string& adUnit)
{
    Error("OnInterstitialExpired", adUnit);
    RequestInterstitial();
}

// --- counters and parameters -------------------------------------------------------------------

int Mediation::WatchVideoCount()
{
    auto& cached = Shared().watchVideoCount;
    // Prefs is read on the first call, with 0 for a missing key; later calls answer from memory.
    if (!cached) cached = engine::Prefs::GetInt(WatchVideoCountKey, 0);
    return *cached;
}

void Mediation::SetWatchVideoCount(int value)
{
    // Memory and Prefs change together; writing only Prefs would leave WatchVideoCount answering
    // with the old number.
    Shared().watchVideoCount = value;
    engine::Prefs::SetInt(WatchVideoCountKey, value);
}

int Mediation::WatchInterstitialCount()
{
    auto& cached = Shared().watchInterstitialCount;
    if (!cached) cached = engine::Prefs::GetInt(WatchInterstitialCountKey, 0);
    return *cached;
}

void Mediation::SetWatchInterstitialCount(int value)
{
    Shared().watchInterstitialCount = value;
    engine::Prefs::SetInt(WatchInterstitialCountKey, value);
}

// The pacing parameters live in State, so Reset puts their defaults back.
int Mediation::InterstitialStartStage() { return Shared().interstitialStartStage; }
void Mediation::SetInterstitialStartStage(int value) { Shared().interstitialStartStage = value; }
double Mediation::InterstitialIntervalSeconds() { return Shared().interstitialIntervalSeconds; }
// At 0 the time rule passes for any request, provided the clock has not gone back; the start stage
// still applies.
void Mediation::SetInterstitialIntervalSeconds(double value) { Shared().interstitialIntervalSeconds = value; }
int Mediation::InterstitialIntervalLevelsWon() { return Shared().interstitialIntervalLevelsWon; }
void Mediation::SetInterstitialIntervalLevelsWon(int value) { Shared().interstitialIntervalLevelsWon = value; }

// --- names -------------------------------------------------------------------------------------

const char* ToString(Mediation::InterstitialEvent value)
{
    switch (value) {
    case Mediation::InterstitialEvent::None: return "None";
    case Mediation::InterstitialEvent::GameWon: return "GameWon";
    case Mediation::InterstitialEvent::GameLost: return "GameLost";
    case Mediation::InterstitialEvent::Back: return "Back";
    }
    // Reached by a value without a case above. Leaving out a default label lets compilers warn
    // when an enumerator is added but not named here.
    return "Unknown";
}

const char* ToString(Mediation::AdType value)
{
    switch (value) {
    // These names are passed to Analytics::LogAdRequest, so changing one changes what is logged.
    case Mediation::AdType::Banner: return "Banner";
    case Mediation::AdType::Interstitial: return "Interstitial";
    case Mediation::AdType::Rewarded: return "Rewarded";
    }
    return "Unknown";
}

const char* ToString(Mediation::VideoHandler::Type value)
{
    switch (value) {
    // The show, click and completion analytics receive these names, "None" included when no
    // handler is waiting.
    case Mediation::VideoHandler::Type::None: return "None";
    case Mediation::VideoHandler::Type::SecondChance: return "SecondChance";
    }
    return "Unknown";
}

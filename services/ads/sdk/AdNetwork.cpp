/*
 * Simulates an ad network on a clock of its own. Calls change state under `mutex` and queue steps
 * in a heap; Advance moves the clock and has the due steps run, on the worker thread if there is
 * one. A step runs with the lock held and returns the client callback to make, which is then
 * called with the lock released, so a callback may call the network again. Full-screen ads and the
 * banner go to the overlay, also outside the lock, and its answers come back as newly queued
 * callbacks.
 */
#include "services/ads/sdk/AdNetwork.h"

#include <algorithm>

#include "bridge/native/Utils.h"
#include "engine/app/Platform.h"
#include "engine/log/Log.h"

namespace {

constexpr const char* RewardedUnit = "rewardedvideo";
constexpr const char* InterstitialUnit = "interstitial";
constexpr const char* BannerUnit = "banner";
// After a rewarded video or a banner went unfilled the network tries again by itself; never faster
// than this, so that a fill rate of 0 with no latency does not spin.
constexpr double MinimumRetrySeconds = 1.0;
constexpr double BannerRetrySeconds = 10.0;

bool IsAppKey(const std::string& key)
{
    return key.size() == 8 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Compares backwards because the standard heap functions keep the largest element in front: this
// way the earliest task is there. Equal times fall back to the queue number, so of two tasks due
// at 5.0 with numbers 7 and 8, number 7 runs first.
bool TaskLater(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.sequence > b.sequence; }

} // namespace

AdNetwork::AdNetwork() : random(options.seed)
{
    // Started here, once every member it reads is initialised. Without threads the callbacks are
    // made in the main loop, by Advance, in the same order and frames.
    if constexpr (engine::Platform::HasThreads) worker = std::thread([this] { WorkerLoop(); });
}

// The overlay is taken out under the lock but called after it is released, since closing an ad may
// run handlers that lock the same mutex. Steps still queued are dropped: the worker looks at
// `stopping` before it starts another delivery.
AdNetwork::~AdNetwork()
{
    IAdOverlay* screen = nullptr;
    bool showing = false;
    bool banner = false;
    {
        std::lock_guard guard(mutex);
        stopping = true;
        screen = overlay;
        showing = currentShow != 0;
        banner = bannerDrawn;
        overlay = nullptr;
    }
    // The overlay must not call back into a network that is gone.
    if (screen && showing) screen->Close();
    if (screen && banner) screen->HideBanner();
    wake.notify_all();
    // Has to finish before the members go: the worker uses the mutex, the heap and the callbacks
    // until it leaves its loop.
    if (worker.joinable()) worker.join();
}

AdNetwork& AdNetwork::Shared()
{
    static AdNetwork network;
    return network;
}

// Reseeding restarts the sequence of fill draws, so equal options and an equal order of attempts
// give equal fills. Steps already queued keep their due time but draw against the new fill rate.
void AdNetwork::Configure(const AdNetworkOptions& value)
{
    std::lock_guard guard(mutex);
    options = value;
    random.seed(options.seed);
    configured = true;
}

bool AdNetwork::IsConfigured() const
{
    std::lock_guard guard(mutex);
    return configured;
}

AdNetworkOptions AdNetwork::Options() const
{
    std::lock_guard guard(mutex);
    return options;
}

// The token names this set of callbacks. If one client got 4 and the next one 5, a late
// ClearCallbacks(4) from the first changes nothing, so it cannot wipe its successor's callbacks.
std::uint64_t AdNetwork::SetCallbacks(AdNetworkCallbacks value)
{
    std::lock_guard guard(mutex);
    callbacks = std::move(value);
    return ++callbacksToken;
}

void AdNetwork::ClearCallbacks(std::uint64_t token)
{
    std::lock_guard guard(mutex);
    if (token != callbacksToken) return;
    callbacks = {};
    ++callbacksToken;
}

void AdNetwork::SetClientSideCallbacks(bool value)
{
    std::lock_guard guard(mutex);
    clientSideCallbacks = value;
}

std::string AdNetwork::AdvertiserId() const
{
    std::string id = Utils::Idfa();
    // What a device with ad tracking limited answers.
    return id.empty() ? "00000000-0000-0000-0000-000000000000" : id;
}

void AdNetwork::ValidateIntegration() const
{
    std::lock_guard guard(mutex);
    auto set = [](const auto& f) { return f ? 1 : 0; };
    int callbackCount = set(callbacks.bannerLoaded) + set(callbacks.bannerLoadFailed) + set(callbacks.bannerClicked) +
                        set(callbacks.bannerScreenPresented) + set(callbacks.bannerScreenDismissed) +
                        set(callbacks.bannerLeftApplication) + set(callbacks.interstitialReady) +
                        set(callbacks.interstitialLoadFailed) + set(callbacks.interstitialShowSucceeded) +
                        set(callbacks.interstitialShowFailed) + set(callbacks.interstitialClicked) +
                        set(callbacks.interstitialClosed) + set(callbacks.rewardedVideoOpened) +
                        set(callbacks.rewardedVideoClosed) + set(callbacks.rewardedVideoAvailabilityChanged) +
                        set(callbacks.rewardedVideoRewarded) + set(callbacks.rewardedVideoShowFailed) +
                        set(callbacks.rewardedVideoClicked);
    engine::Log::Info("AdNetwork: integration: " + std::to_string(callbackCount) + " of 18 callbacks set, " +
                      (overlay || options.instant ? "a screen to show ads on" : "no screen to show ads on yet") +
                      (started ? ", started" : ", not started yet"));
}

// A refused key leaves the network unstarted, so a later call with a good key still works. Once
// started, the unit list stays fixed; unknown and repeated names are left out of it.
void AdNetwork::Init(const std::string& appKey, const std::vector<std::string>& adUnits)
{
    std::lock_guard guard(mutex);
    if (started) {
        engine::Log::Warning("AdNetwork: already started; Init ignored");
        return;
    }
    if (!IsAppKey(appKey)) {
        engine::Log::Error("AdNetwork: the app key must be eight lower-case hexadecimal characters, got \"" +
                           appKey.substr(0, 16) + "\"; no ads will be served");
        return;
    }
    units.clear();
    std::string names;
    for (const std::string& unit : adUnits) {
        if (unit != RewardedUnit && unit != InterstitialUnit && unit != BannerUnit) {
            engine::Log::Warning("AdNetwork: unknown ad unit \"" + unit.substr(0, 32) + "\" ignored");
            continue;
        }
        if (std::find(units.begin(), units.end(), unit) != units.end()) continue;
        units.push_back(unit);
        names += names.empty() ? unit : ", " + unit;
    }
    started = true;
    engine::Log::Info("AdNetwork: started for app " + appKey + " with " + (names.empty() ? "no units" : names));
    // Rewarded videos load by themselves from here on, and again after each show. Interstitials
    // and banners wait for their Load calls.
    if (std::find(units.begin(), units.end(), RewardedUnit) != units.end()) LoadRewardedLocked(Latency());
}

bool AdNetwork::IsStarted() const
{
    std::lock_guard guard(mutex);
    return started;
}

bool AdNetwork::IsUnitStarted(const std::string& unit) const
{
    std::lock_guard guard(mutex);
    return started && std::find(units.begin(), units.end(), unit) != units.end();
}

void AdNetwork::SetConsent(bool value)
{
    std::lock_guard guard(mutex);
    consent = value;
}

bool AdNetwork::Consent() const
{
    std::lock_guard guard(mutex);
    return consent;
}

void AdNetwork::OnApplicationPause(bool value)
{
    std::lock_guard guard(mutex);
    paused = value;
}

bool AdNetwork::IsPaused() const
{
    std::lock_guard guard(mutex);
    return paused;
}

// --- scheduling -------------------------------------------------------------------------------

void AdNetwork::Schedule(double delay, Step step)
{
    // The delay counts from the network's own `now`, and a negative one counts as zero. Even with
    // no delay the step only joins the heap and never runs inside the caller, which must hold the
    // mutex.
    tasks.push_back(Task{now + std::max(0.0, delay), nextSequence++, std::move(step)});
    std::push_heap(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return TaskLater(a, b); });
}

// Queues one client callback. The member is looked up when the step runs, so callbacks replaced or
// cleared in the meantime take effect, and an empty one is skipped. The function is copied out,
// which keeps it alive if the client replaces it during the call.
template <typename F, typename... A> void AdNetwork::Callback(double delay, F AdNetworkCallbacks::*member, A... args)
{
    Schedule(delay, [this, member, args...]() -> std::function<void()> {
        F call = callbacks.*member;
        if (!call) return {};
        return [call, args...] { call(args...); };
    });
}

double AdNetwork::Latency() const { return options.instant ? 0.0 : std::max(0.0f, options.latency); }

// The draw lies in [0, 1), so a rate of 1 always fills and a rate of 0 never does; at 0.25 a draw
// of 0.24 fills and 0.25 does not. Each attempt uses up a draw, so the order of attempts decides
// the results.
bool AdNetwork::RollFill()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(random) < static_cast<double>(options.fillRate);
}

AdNetworkError AdNetwork::NoFill() const { return {options.noFillErrorCode, "No fill"}; }

AdNetworkError AdNetwork::NotStarted() const { return {options.notStartedErrorCode, "Ad unit not started"}; }

AdNetworkError AdNetwork::NotReady(const char* what) const { return {options.notReadyErrorCode, what}; }

void AdNetwork::Advance(double clock)
{
    {
        std::unique_lock lock(mutex);
        // The first clock value is only a baseline; otherwise the whole clock reading would count
        // as elapsed time and make every delay due at once.
        if (!clockStarted) {
            clockStarted = true;
            lastClock = clock;
        }
        double step = clock - lastClock;
        lastClock = clock;
        // A clock that goes back adds nothing: readings of 100, 103, 101 and 102 add 0, 3, 0 and 1
        // seconds. Paused time is not made up later, because `lastClock` moves on regardless.
        // Steps already due are still delivered during a pause.
        if (!paused && step > 0.0) now += step;
        if (!tasks.empty() && tasks.front().due <= now) {
            // Hands the turn to the worker and waits until it clears the flag, so the callbacks
            // have returned before Advance does. The wait releases the mutex, which the worker
            // needs. A callback must therefore not block on the thread that is in Advance.
            delivering = true;
            if (worker.joinable()) {
                wake.notify_all();
                idle.wait(lock, [this] { return !delivering; });
            } else {
                DeliverDue(lock);
                delivering = false;
            }
        }
    }
    // A step may have loaded the banner, but steps hold the lock and cannot call the overlay, so
    // the screen is brought up to date here.
    SyncBanner();
}

double AdNetwork::Now() const
{
    std::lock_guard guard(mutex);
    return now;
}

// Counts queued steps, including silent retries and outdated ones that will end without calling
// anything.
std::size_t AdNetwork::PendingCallbacks() const
{
    std::lock_guard guard(mutex);
    return tasks.size();
}

void AdNetwork::DeliverDue(std::unique_lock<std::mutex>& lock)
{
    // The heap is read afresh each round, since a callback may have queued more while the lock was
    // free. Follow-ups without delay are thus delivered in the same pass, after those due earlier.
    while (!tasks.empty() && tasks.front().due <= now) {
        std::pop_heap(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return TaskLater(a, b); });
        // Taken off the heap before its step runs, because the step may push into the same vector.
        Task task = std::move(tasks.back());
        tasks.pop_back();
        // The step changes state and picks the callback under the lock; an empty result means
        // there is nobody to tell or the step is out of date.
        std::function<void()> call = task.step ? task.step() : nullptr;
        if (!call) continue;
        lock.unlock();
        call();
        lock.lock();
    }
}

void AdNetwork::WorkerLoop()
{
    std::unique_lock lock(mutex);
    for (;;) {
        // The condition is checked before sleeping, so a delivery requested before the worker got
        // here is not missed.
        wake.wait(lock, [this] { return stopping || delivering; });
        if (stopping) break;
        DeliverDue(lock);
        delivering = false;
        idle.notify_all();
    }
    // Cleared on the way out too, so that an Advance still waiting is let go.
    delivering = false;
    idle.notify_all();
}

// --- banner ------------------------------------------------------------------------------------

void AdNetwork::LoadBanner(BannerPlacement placement)
{
    {
        std::lock_guard guard(mutex);
        // Even this refusal is queued instead of called directly, so the client hears every answer
        // from a delivery pass and never from inside its own call.
        if (!started || std::find(units.begin(), units.end(), BannerUnit) == units.end()) {
            Callback(0.0, &AdNetworkCallbacks::bannerLoadFailed, NotStarted());
            return;
        }
        bannerPlacement = placement;
        // A banner shows itself once loaded, until hidden.
        bannerWanted = true;
        // While a load is running or done, a further call only updates the placement and the wish
        // to show; a second chain of attempts is not started.
        if (!bannerLoading && !bannerLoaded) {
            bannerLoading = true;
            std::uint64_t generation = bannerGeneration;
            // Unfilled banners are asked for again after a while, as a banner slot refreshes itself.
            struct Attempt {
                AdNetwork* network;
                std::uint64_t generation;
                std::function<void()> operator()() const
                {
                    AdNetwork& n = *network;
                    // DestroyBanner raises the generation, so an attempt from before it ends here
                    // without queuing another. Otherwise load, destroy, load would leave two
                    // chains running.
                    if (n.bannerGeneration != generation) return {};
                    if (n.RollFill()) {
                        n.bannerLoading = false;
                        n.bannerLoaded = true;
                        auto call = n.callbacks.bannerLoaded;
                        return call;
                    }
                    // Queues a copy of itself with the same generation. `bannerLoading` stays true
                    // between attempts, which keeps LoadBanner from starting a rival chain. A
                    // latency of 2 gives a wait of 10 seconds, a latency of 15 gives 15.
                    n.Schedule(std::max(BannerRetrySeconds, n.Latency()), *this);
                    auto call = n.callbacks.bannerLoadFailed;
                    if (!call) return {};
                    return [call, error = n.NoFill()] { call(error); };
                }
            };
            Schedule(Latency(), Attempt{this, generation});
        }
    }
    SyncBanner();
}

// Records only the wish: a banner still loading appears once it is filled, and without a
// LoadBanner nothing is requested.
void AdNetwork::DisplayBanner()
{
    {
        std::lock_guard guard(mutex);
        bannerWanted = true;
    }
    SyncBanner();
}

// The banner stays loaded, so DisplayBanner brings it back without a new request.
void AdNetwork::HideBanner()
{
    {
        std::lock_guard guard(mutex);
        bannerWanted = false;
    }
    SyncBanner();
}

// Forgets the load as well as the wish; only another LoadBanner brings a banner back.
void AdNetwork::DestroyBanner()
{
    {
        std::lock_guard guard(mutex);
        ++bannerGeneration;
        bannerLoading = false;
        bannerLoaded = false;
        bannerWanted = false;
    }
    SyncBanner();
}

bool AdNetwork::IsBannerShown() const
{
    std::lock_guard guard(mutex);
    return bannerDrawn;
}

// Compares the banner that should be on screen with the one last drawn and calls the overlay only
// on a difference. The new state is recorded under the lock before the overlay is called without
// it.
void AdNetwork::SyncBanner()
{
    IAdOverlay* target = nullptr;
    bool show = false;
    BannerPlacement placement;
    {
        std::lock_guard guard(mutex);
        show = bannerLoaded && bannerWanted && overlay;
        placement = bannerPlacement;
        // Placement counts only while showing: hidden and to stay hidden ends here, and so does
        // shown at the same place, but a shown banner with a new placement goes on to another
        // ShowBanner.
        if (show == bannerDrawn && (!show || placement == bannerDrawnAt)) return;
        target = overlay;
        bannerDrawn = show;
        bannerDrawnAt = placement;
    }
    if (!target) return;
    if (show) {
        target->ShowBanner(placement, [this] {
            std::lock_guard guard(mutex);
            // A click that arrives after the banner was taken down is dropped.
            if (bannerDrawn) Callback(0.0, &AdNetworkCallbacks::bannerClicked);
        });
    } else {
        target->HideBanner();
    }
}

// --- interstitial ------------------------------------------------------------------------------

void AdNetwork::LoadInterstitial()
{
    std::lock_guard guard(mutex);
    if (!started || std::find(units.begin(), units.end(), InterstitialUnit) == units.end()) {
        Callback(0.0, &AdNetworkCallbacks::interstitialLoadFailed, NotStarted());
        return;
    }
    // A ready interstitial is kept and merely announced again, so a caller waiting for an answer
    // gets one without using up a fill draw.
    if (interstitial == InterstitialState::Ready) {
        Callback(0.0, &AdNetworkCallbacks::interstitialReady);
        return;
    }
    if (interstitial == InterstitialState::Loading) return; // the answer is on its way
    interstitial = InterstitialState::Loading;
    Schedule(Latency(), [this]() -> std::function<void()> {
        if (interstitial != InterstitialState::Loading) return {};
        if (RollFill()) {
            interstitial = InterstitialState::Ready;
            return callbacks.interstitialReady;
        }
        // Unlike rewarded videos, interstitials are not retried here; the state stays Empty until
        // LoadInterstitial is called again.
        interstitial = InterstitialState::Empty;
        auto call = callbacks.interstitialLoadFailed;
        if (!call) return {};
        return [call, error = NoFill()] { call(error); };
    });
}

bool AdNetwork::IsInterstitialReady() const
{
    std::lock_guard guard(mutex);
    return interstitial == InterstitialState::Ready;
}

void AdNetwork::ShowInterstitial()
{
    IAdOverlay* target = nullptr;
    AdShowRequest request;
    std::uint64_t show = 0;
    {
        std::lock_guard guard(mutex);
        const char* failure = ShowRefusalLocked(interstitial == InterstitialState::Ready, "No interstitial ready");
        if (failure) {
            Callback(0.0, &AdNetworkCallbacks::interstitialShowFailed, NotReady(failure));
            return;
        }
        // Used up as soon as the show begins, so the next show needs a new load.
        interstitial = InterstitialState::Empty;
        // Queued before the overlay hears of the ad, so the client is told of the display before
        // the closing, even if the overlay closes the ad at once.
        Callback(0.0, &AdNetworkCallbacks::interstitialShowSucceeded);
        if (options.instant) {
            Callback(0.0, &AdNetworkCallbacks::interstitialClosed);
            return;
        }
        show = BeginShowLocked(AdShowRequest::Format::Interstitial);
        request = Request(AdShowRequest::Format::Interstitial);
        target = overlay;
    }
    // Called without the lock because the overlay may use a handler right away, and the handlers
    // lock this mutex, which is not recursive.
    target->ShowInterstitial(request, Handlers(show));
}

// --- rewarded video ----------------------------------------------------------------------------

void AdNetwork::LoadRewardedLocked(double delay)
{
    // Lets a load start only from Empty, so there is never more than one chain of attempts and a
    // ready video is not replaced.
    if (rewarded != RewardedState::Empty) return;
    rewarded = RewardedState::Loading;
    Schedule(delay, [this]() -> std::function<void()> {
        if (rewarded != RewardedState::Loading) return {};
        if (RollFill()) {
            rewarded = RewardedState::Ready;
            auto call = callbacks.rewardedVideoAvailabilityChanged;
            if (!call) return {};
            return [call] { call(true); };
        }
        // Still unavailable: nothing to report, the network just tries again.
        rewarded = RewardedState::Empty;
        // Works only because the state was set back to Empty just above; in Loading the call would
        // return at once and the retries would end. A latency of 0.5 waits 1 second, a latency of
        // 3 waits 3.
        LoadRewardedLocked(std::max(MinimumRetrySeconds, Latency()));
        return {};
    });
}

bool AdNetwork::IsRewardedVideoAvailable() const
{
    std::lock_guard guard(mutex);
    return rewarded == RewardedState::Ready;
}

void AdNetwork::ShowRewardedVideo()
{
    IAdOverlay* target = nullptr;
    AdShowRequest request;
    std::uint64_t show = 0;
    {
        std::lock_guard guard(mutex);
        const char* failure = ShowRefusalLocked(rewarded == RewardedState::Ready, "No rewarded video available");
        if (failure) {
            Callback(0.0, &AdNetworkCallbacks::rewardedVideoShowFailed, NotReady(failure));
            return;
        }
        rewarded = RewardedState::Empty;
        Callback(0.0, &AdNetworkCallbacks::rewardedVideoOpened);
        // The video is used up, so clients that follow availability hear false now and true again
        // once the next load fills.
        Callback(0.0, &AdNetworkCallbacks::rewardedVideoAvailabilityChanged, false);
        if (options.instant) {
            // Queued ahead of the closing, so a client that settles the outcome when the ad closes
            // already knows of the reward.
            if (clientSideCallbacks) Callback(0.0, &AdNetworkCallbacks::rewardedVideoRewarded, Placement());
            Callback(0.0, &AdNetworkCallbacks::rewardedVideoClosed);
            LoadRewardedLocked(Latency());
            return;
        }
        show = BeginShowLocked(AdShowRequest::Format::Rewarded);
        request = Request(AdShowRequest::Format::Rewarded);
        target = overlay;
    }
    target->ShowRewarded(request, Handlers(show));
}

// --- showing -----------------------------------------------------------------------------------

AdShowRequest AdNetwork::Request(AdShowRequest::Format format) const
{
    AdShowRequest request;
    request.format = format;
    request.title =
        format == AdShowRequest::Format::Rewarded ? "Watch the video to earn your reward" : "A word from our sponsor";
    // Negative times from the options become zero before the overlay sees them.
    request.closeDelay = std::max(0.0f, options.interstitialCloseDelay);
    request.duration = std::max(0.0f, options.rewardedDuration);
    request.personalised = consent;
    return request;
}

// Gives the reason a show is refused, or null if it may start. Only one full-screen ad runs at a
// time, whatever its format. Without instant mode a null result also means that `overlay` is set,
// which is why the callers use it unchecked.
const char* AdNetwork::ShowRefusalLocked(bool ready, const char* notReady) const
{
    if (currentShow) return "Another ad is on screen";
    if (!ready) return notReady;
    if (!overlay && !options.instant) return "No screen to show the ad on";
    return nullptr;
}

// Every show gets a fresh number and zero stands for no show, so an answer meant for an earlier ad
// cannot match the current one.
std::uint64_t AdNetwork::BeginShowLocked(AdShowRequest::Format format)
{
    currentShow = ++lastShow;
    currentFormat = format;
    currentPaid = false;
    return currentShow;
}

AdPlacement AdNetwork::Placement() const { return {"DefaultRewardedVideo", options.rewardName, options.rewardAmount}; }

// Each handler carries the number of its show and does nothing once that show is over. The overlay
// may therefore answer late or report a closing twice: the second report finds another number or
// zero.
AdOverlayHandlers AdNetwork::Handlers(std::uint64_t show)
{
    AdOverlayHandlers handlers;
    handlers.clicked = [this, show] {
        std::lock_guard guard(mutex);
        if (currentShow != show) return;
        if (currentFormat == AdShowRequest::Format::Rewarded)
            Callback(0.0, &AdNetworkCallbacks::rewardedVideoClicked, Placement());
        else
            Callback(0.0, &AdNetworkCallbacks::interstitialClicked);
    };
    handlers.completed = [this, show] {
        std::lock_guard guard(mutex);
        // A show pays once at most, and interstitials never do, however often the overlay reports
        // completion.
        if (currentShow != show || currentFormat != AdShowRequest::Format::Rewarded || currentPaid) return;
        currentPaid = true;
        if (clientSideCallbacks) Callback(0.0, &AdNetworkCallbacks::rewardedVideoRewarded, Placement());
    };
    handlers.closed = [this, show] {
        std::lock_guard guard(mutex);
        if (currentShow == show) CloseShowLocked();
    };
    return handlers;
}

// Clearing the number first makes the show's remaining handlers void. For a rewarded video the
// next load starts here; the state has been Empty since the show began, so the load is accepted.
void AdNetwork::CloseShowLocked()
{
    currentShow = 0;
    if (currentFormat == AdShowRequest::Format::Rewarded) {
        Callback(0.0, &AdNetworkCallbacks::rewardedVideoClosed);
        LoadRewardedLocked(Latency());
    } else {
        Callback(0.0, &AdNetworkCallbacks::interstitialClosed);
    }
}

void AdNetwork::SetOverlay(IAdOverlay* value)
{
    IAdOverlay* previous = nullptr;
    bool showing = false;
    bool banner = false;
    {
        std::lock_guard guard(mutex);
        // Setting the same overlay again must not end the ad it is showing.
        if (overlay == value) return;
        previous = overlay;
        showing = currentShow != 0;
        banner = bannerDrawn;
        // The ad's screen goes away: the ad ends as if closed, unpaid unless already paid.
        if (currentShow) CloseShowLocked();
        overlay = value;
        // Nothing is drawn on the new overlay yet; clearing this lets SyncBanner below see a
        // difference and draw a loaded, wanted banner there.
        bannerDrawn = false;
    }
    // The show has already been ended above, so if the old overlay reports the closing now, its
    // number no longer matches and the client is not told twice.
    if (previous && showing) previous->Close();
    if (previous && banner) previous->HideBanner();
    SyncBanner();
}

IAdOverlay* AdNetwork::Overlay() const
{
    std::lock_guard guard(mutex);
    return overlay;
}

// Covers full-screen ads only. A banner does not count, and neither do instant shows, which never
// take a show number.
bool AdNetwork::IsShowing() const
{
    std::lock_guard guard(mutex);
    return currentShow != 0;
}

#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "services/ads/sdk/AdNetworkOptions.h"
#include "services/ads/sdk/AdNetworkTypes.h"
#include "services/ads/sdk/IAdOverlay.h"

/// The simulated ad network, shaped like an ad-mediation SDK: started with an app key and ad units,
/// it loads interstitials on request and rewarded videos by itself, answers readiness, shows ads
/// through an IAdOverlay, draws a banner, and takes consent and pause/resume. Answers come after
/// the configured latency, filled at the configured rate, and always on the network's own thread.
///
/// Its clock is driven: Advance(now) moves network time on (not while paused) and returns once the
/// network's thread has made every callback due by then. So the order and the frame of every
/// callback repeat from run to run, while the callbacks still arrive from a thread of their own.
/// Everything but the callbacks is main-thread only.
class AdNetwork {
public:
    AdNetwork();
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    /// The process's network, which the game's adapter drives.
    static AdNetwork& Shared();

    /// Replaces the options; the fill decisions restart from the options' seed.
    void Configure(const AdNetworkOptions& options);
    /// Configure was called (the command line did it before the settings asset could).
    bool IsConfigured() const;
    AdNetworkOptions Options() const;

    /// Replaces the callbacks; answers a token that `ClearCallbacks` takes, so whoever set them
    /// clears only its own (an adapter that is dropped must not deafen the one that took over).
    std::uint64_t SetCallbacks(AdNetworkCallbacks callbacks);
    /// Clears the callbacks when they are still the ones `token` set.
    void ClearCallbacks(std::uint64_t token);
    /// Rewards are paid to the app's callback only with client-side callbacks on (off at start:
    /// a server would be told instead, and this game has none).
    void SetClientSideCallbacks(bool value);
    /// The device's advertising id from the host app, or the all-zero id when it has none.
    std::string AdvertiserId() const;
    /// Writes to the log whether the start-up looks complete: app key, units, callbacks, screen.
    void ValidateIntegration() const;

    /// Starts the network once. `appKey` must be eight lower-case hexadecimal characters; the units
    /// are "rewardedvideo", "interstitial" and "banner". With a bad key nothing is served (loads
    /// fail with notStartedErrorCode). Starting "rewardedvideo" starts loading a video.
    void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
    bool IsStarted() const;
    bool IsUnitStarted(const std::string& unit) const;

    void SetConsent(bool consent);
    bool Consent() const;
    /// While paused the network's clock stands still, so nothing loads.
    void OnApplicationPause(bool paused);
    bool IsPaused() const;

    void LoadBanner(BannerPlacement placement);
    void DisplayBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerShown() const;

    void LoadInterstitial();
    bool IsInterstitialReady() const;
    void ShowInterstitial();

    bool IsRewardedVideoAvailable() const;
    void ShowRewardedVideo();

    /// Where ads are drawn; none: shows fail (except in instant mode, which draws nothing).
    void SetOverlay(IAdOverlay* overlay);
    IAdOverlay* Overlay() const;
    /// A full-screen ad is up.
    bool IsShowing() const;

    /// Moves the clock to `now` (seconds of any steady clock) and returns once every callback due
    /// by then was made. Main thread; never from inside a MainThreadExecutor action, whose lock the
    /// callbacks need.
    void Advance(double now);
    /// Network seconds since the first Advance, paused time left out.
    double Now() const;
    /// Callbacks scheduled and not made yet.
    std::size_t PendingCallbacks() const;
    /// Expires when the network is destroyed, so scene objects that point at it can tell.
    std::weak_ptr<const void> Lifeline() const { return lifeline; }

private:
    /// A step runs on the network's thread with the lock held and answers the callback to make
    /// once the lock is released (or none).
    using Step = std::function<std::function<void()>()>;
    struct Task {
        double due;
        std::uint64_t sequence;
        Step step;
    };
    enum class InterstitialState { Empty, Loading, Ready };
    enum class RewardedState { Empty, Loading, Ready };

    // All of these expect the lock to be held.
    void Schedule(double delay, Step step);
    template <typename F, typename... A> void Callback(double delay, F AdNetworkCallbacks::*member, A... args);
    double Latency() const;
    bool RollFill();
    AdNetworkError NoFill() const;
    AdNetworkError NotStarted() const;
    AdNetworkError NotReady(const char* what) const;
    void LoadRewardedLocked(double delay);
    AdShowRequest Request(AdShowRequest::Format format) const;
    /// Why a full-screen ad cannot be shown now, or none (mutex held).
    const char* ShowRefusalLocked(bool ready, const char* notReady) const;
    /// Marks a full-screen ad as on screen and answers its show number (mutex held).
    std::uint64_t BeginShowLocked(AdShowRequest::Format format);
    AdPlacement Placement() const;

    /// Shows or hides the banner strip to match the state (main thread, lock not held).
    void SyncBanner();
    AdOverlayHandlers Handlers(std::uint64_t show);
    /// The player closed the ad (or its screen went away): closing callbacks, and a new rewarded video.
    void CloseShowLocked();
    void WorkerLoop();
    /// Makes every callback due by now, the lock released around each (lock held on entry and exit).
    void DeliverDue(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::thread worker;
    bool stopping = false;
    bool delivering = false;

    std::vector<Task> tasks; // a heap, earliest first
    std::uint64_t nextSequence = 0;
    double now = 0.0;
    double lastClock = 0.0;
    bool clockStarted = false;
    bool paused = false;

    AdNetworkOptions options;
    bool configured = false;
    std::mt19937 random;
    AdNetworkCallbacks callbacks;
    std::uint64_t callbacksToken = 0;
    bool clientSideCallbacks = false;
    bool started = false;
    std::vector<std::string> units;
    bool consent = false;

    InterstitialState interstitial = InterstitialState::Empty;
    RewardedState rewarded = RewardedState::Empty;
    std::uint64_t bannerGeneration = 0; // a destroyed banner's answer is dropped
    bool bannerLoading = false;
    bool bannerLoaded = false;
    bool bannerWanted = false;
    BannerPlacement bannerPlacement = BannerPlacement::Bottom;
    bool bannerDrawn = false;
    BannerPlacement bannerDrawnAt = BannerPlacement::Bottom;

    IAdOverlay* overlay = nullptr;
    std::uint64_t currentShow = 0; // 0: no full-screen ad up
    AdShowRequest::Format currentFormat = AdShowRequest::Format::Interstitial;
    bool currentPaid = false;
    std::uint64_t lastShow = 0;
    std::shared_ptr<const void> lifeline = std::make_shared<int>(0);
};

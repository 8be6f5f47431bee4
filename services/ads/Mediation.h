#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class IMediation;

/// The game's one way to show ads. It owns one ad-network adapter and keeps the rules the game
/// relies on: the rewarded-video life cycle with its completion callbacks, the pacing of
/// end-of-level interstitials, retries with growing delays after failures, the one banner, the
/// stored watch counters, the analytics of every ad step and the notifications on the event bus.
/// Main thread only: the adapter hands its callbacks over through MainThreadExecutor.
class Mediation {
public:
    /// The moment an interstitial is asked for.
    enum class InterstitialEvent : std::int32_t { None = 0, GameWon = 1, GameLost = 2, Back = 3 };
    /// Kind of advertisement, as analytics names it.
    enum class AdType : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };
    enum class BannerPosition : std::int32_t {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        Centered = 3,
        BottomLeft = 4,
        BottomCenter = 5,
        BottomRight = 6
    };

    /// What a rewarded video paid, as the ad network reports it.
    struct Reward {
        Reward() = default;
        Reward(std::string label, std::int32_t amount) : label(std::move(label)), amount(amount) {}
        /// "Reward(label, amount)".
        std::string ToString() const;

        std::string label;
        std::int32_t amount = 0;
    };

    /// A request to show a rewarded video. The facade holds it while the video runs and calls one
    /// of the two callbacks once the outcome is known (either may be empty).
    struct VideoHandler {
        enum class Type : std::int32_t { None = 0, SecondChance = 1 };

        VideoHandler(Type type, std::function<void()> onComplete, std::function<void()> onNotComplete = {})
            : type(type), onComplete(std::move(onComplete)), onNotComplete(std::move(onNotComplete))
        {
        }

        Type type;
        /// The video ended with a reward; runs when the ad is closed.
        std::function<void()> onComplete;
        /// The video could not be shown or ended without a reward.
        std::function<void()> onNotComplete;
    };

    /// Stored-settings keys of the watch counters.
    static constexpr const char* WatchVideoCountKey = "_watch_video_count_";
    static constexpr const char* WatchInterstitialCountKey = "_watch_interstitial_count_";

    /// Creates and starts the adapter on the simulated ad network (once; a second call only logs).
    static void Initialize();
    /// The same with another adapter: the platform-free one, or a test's.
    static void Initialize(std::unique_ptr<IMediation> adapter);
    /// Back to the state of a fresh process: the adapter is dropped, retries stop, cached counters
    /// are forgotten. For a new data directory (tests) and the end of the app.
    static void Reset();

    /// The adapter reported that the ad SDK has started.
    static bool SdkInitialized();

    static bool IsRewardedAvailable();
    /// Builds a VideoHandler and shows it; true if a video started.
    static bool ShowRewardedVideo(VideoHandler::Type type, std::function<void()> onComplete,
                                  std::function<void()> onNotComplete);
    /// Shows a rewarded video for `handler`; false (after `onNotComplete`) when none is ready.
    static bool ShowRewardedVideo(std::shared_ptr<VideoHandler> handler);
    /// Asks the adapter to show a ready rewarded video; false when none is ready.
    static bool ShowRewardedVideo();
    static void RequestRewardedVideo();
    static void RequestInterstitial();
    /// Rewarded video, interstitial, then the banner at the bottom centre.
    static void LoadAllAds();
    /// Loads the banner the first time only; later positions are ignored.
    static void LoadBanner(BannerPosition position);
    static void ShowBanner(BannerPosition position);
    static void HideBanner();
    static void DestroyBanner();

    /// The pacing rule for an end-of-level interstitial; `data` is only logged.
    static bool ShouldShowInterstitialAds(int level, InterstitialEvent evnt, const std::string& data = "");
    /// Shows an interstitial when the rule allows and one is ready. `final` runs when the game may go
    /// on: at once, or when the interstitial is closed.
    static void TriggerInterstitialEvent(int level, InterstitialEvent evnt, const std::string& data,
                                         std::function<void()> final);
    static bool IsInterstitialAvaliable();
    static void ShowInterstitial();

    /// Rewarded videos that paid, over the app's lifetime (stored; read once, then cached).
    static int WatchVideoCount();
    static void SetWatchVideoCount(int value);
    /// Interstitials displayed, over the app's lifetime.
    static int WatchInterstitialCount();
    static void SetWatchInterstitialCount(int value);

    /// Lowest level index at which interstitials may appear.
    static int InterstitialStartStage();
    static void SetInterstitialStartStage(int value);
    /// Minimum wall-clock seconds between interstitials.
    static double InterstitialIntervalSeconds();
    static void SetInterstitialIntervalSeconds(double value);
    /// Won levels that allow an interstitial before the interval has passed.
    static int InterstitialIntervalLevelsWon();
    static void SetInterstitialIntervalLevelsWon(int value);
    /// Levels won since the last interstitial or reward; the game controller adds one per win.
    static inline std::int32_t InterstitialLevelWonCount = 0;

    /// The wall clock of ad pacing in seconds: TimeUtils::CurrentSeconds unless replaced (tests).
    using Clock = double (*)();
    static void SetClock(Clock seconds);

private:
    static void OnSdkInitializedEvent();
    static void DelayRequestRewardedVideo();
    static void DelayRequestInterstitial();

    static void OnInterstitialLoaded(const std::string& adUnit);
    static void OnInterstitialLoadFailed(const std::string& adUnit);
    static void OnInterstitialDisplayed(const std::string& adUnit);
    static void OnInterstitialDisplayFailed(const std::string& adUnit);
    static void OnInterstitialClicked(const std::string& adUnit);
    static void OnInterstitialDismissed(const std::string& adUnit);
    static void OnInterstitialExpired(const std::string& adUnit);
    static void OnRewaredVideoLoaded(const std::string& adUnit);
    static void OnRewaredVideoFailedToLoad(const std::string& adUnit);
    static void OnRewaredVideoDisplayed(const std::string& adUnit);
    static void OnRewaredVideoDisplayFailed(const std::string& adUnit);
    static void OnRewaredVideoClicked(const std::string& adUnit);
    static void OnRewaredVideoDismissed(const std::string& adUnit);
    static void OnRewaredVideoReceivedReward(const std::string& adUnit, const Mediation::Reward& reward);
    static void OnRewardedVideoExpired(const std::string& adUnit);

    static void Subscribe(IMediation& adapter);
    static void Unsubscribe(IMediation& adapter);
};

/// The value names ("GameWon", "Rewarded", "SecondChance"), as logs and analytics
/// carry them.
const char* ToString(Mediation::InterstitialEvent value);
const char* ToString(Mediation::AdType value);
const char* ToString(Mediation::VideoHandler::Type value);

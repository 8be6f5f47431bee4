#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/Format.h"

/// The game's reporting facade. Starts the social SDK (which carries the app events) and the
/// game-analytics SDK (level progression and economy), reports level start, win and loss, sends an
/// attribution event for some completed levels, turns ad activity into app events, and keeps the
/// play-time and retention counters whose milestones are reported once per installation.
/// Main thread only; the social SDK's completion arrives there through MainThreadExecutor.
class Analytics {
public:
    /// The game-analytics SDK's own progression statuses, passed through unchanged.
    enum class Progress { None = 0, Start = 1, Complete = 2, Fail = 3 };

    /// Extra text parameters of an event, in the order given.
    using Data = std::vector<std::pair<std::string, std::string>>;
    /// A text that may be absent (a level id, a progression level).
    using Text = std::optional<std::string>;

    /// How a level names itself to analytics; an absent progression level ends the hierarchy.
    class ILevel {
    public:
        virtual ~ILevel() = default;
        virtual Text AnalyticsID() const = 0;
        virtual Text GA_Progress01() const = 0;
        virtual Text GA_Progress02() const = 0;
        virtual Text GA_Progress03() const = 0;
    };

    static constexpr std::array<int, 4> TimePlayedEventMinutes{5, 30, 60, 180};
    static constexpr std::array<int, 3> DaysRetainedEvents{1, 3, 7};
    static constexpr std::array<int, 11> LevelTimePlayedEventSeconds{30,  60,  120, 180, 240, 300,
                                                                     360, 420, 480, 540, 600};
    /// Level number (index + 1) → attribution event token for completing it, from AnalyticsKeys.
    static std::map<int, std::string> AdjustLevelEventKeys();

    static constexpr const char* TimePlayedKey = "AnalyticsTimePlayed";
    static constexpr const char* InstallTimeKey = "AnalyticsInstallTime";
    static constexpr const char* DaysRetainedReportedKey = "AnalyticsDaysRetainedReported";
    static constexpr const char* TimePlayedReportedKey = "AnalyticsTimePlayedReported";
    static constexpr std::int64_t TicksPerDay = 864000000000;

    /// Every SDK that starts asynchronously has reported back.
    static bool IsInitialized();
    /// The social SDK has started; app events are sent only from then on.
    static bool FacebookReady();
    static const Text& TrackingLevel();
    static float LevelPlayedTime();
    static int LevelTimePlayedReportedIndex();

    /// Starts the SDKs. `callback` runs once, on the main thread, when every SDK has reported back
    /// (the social SDK finishes a little later on its own thread). `update` also starts the level
    /// clock: Update(1) now and after every further second of real time (needs an Executor).
    static void Initialize(bool update, std::function<void()> callback);

    // Level reports by zero-based index: app event, progression event, attribution on a win.
    static void OnLevelStarted(int level);
    static void OnLevelPassed(int level);
    static void OnLevelFailed(int level);
    static void OnLevelStarted(const ILevel& level, const std::optional<Data>& data = std::nullopt);
    static void OnLevelPassed(const ILevel& level, const std::optional<Data>& data = std::nullopt);
    static void OnLevelFailed(const ILevel& level, const std::optional<Data>& data = std::nullopt);
    static void OnLevelInterupted(const ILevel& level, const std::optional<Data>& data = std::nullopt);
    // Level tracking by id: each start pairs with one end; mismatches are logged, never blocked.
    static void OnLevelStarted(const Text& levelId, const std::optional<Data>& data = std::nullopt);
    static void OnLevelPassed(const Text& levelId, const std::optional<Data>& data = std::nullopt);
    static void OnLevelFailed(const Text& levelId, const std::optional<Data>& data = std::nullopt);
    static void OnLevelInterupted(const Text& levelId, const std::optional<Data>& data = std::nullopt);
    static void OnLevelHint(const Text& levelId);

    /// One app event; dropped (with an error) until the social SDK is ready.
    static void LogEvent(const std::string& name, std::optional<float> value = std::nullopt,
                         const std::optional<Data>& data = std::nullopt);
    static void LogEvent(const std::string& name, const std::string& key, const std::string& value);
    /// LogEvent with "Level" = levelId put into `data`.
    static void LogLevel(const std::string& levelId, const std::string& name, std::optional<float> value = std::nullopt,
                         std::optional<Data> data = std::nullopt);
    static void LogLevelStart(const std::string& levelId, const std::string& name,
                              std::optional<float> value = std::nullopt, std::optional<Data> data = std::nullopt);
    static void LogLevelAchieved(const std::string& levelId, const std::string& name,
                                 std::optional<float> value = std::nullopt, std::optional<Data> data = std::nullopt);
    static void LogLevelInterupted(const std::string& levelId, const std::string& name,
                                   std::optional<float> value = std::nullopt, std::optional<Data> data = std::nullopt);
    static void LogLevelFailed(const std::string& levelId, const std::string& name,
                               std::optional<float> value = std::nullopt, std::optional<Data> data = std::nullopt);
    /// One progression event with the deepest present levels; nothing without a first level.
    static void GAProgression(Progress status, const Text& s1, const Text& s2, const Text& s3,
                              std::optional<int> score);

    // The event catalogue. Ad types and video types come as their value names ("Rewarded",
    // "SecondChance": ToString of the mediation facade's types), as the events carry them.
    static void LogAdRequest(std::string_view adType);
    static void LogVideoShow(std::string_view type);
    static void LogVideoClicked(std::string_view type);
    static void LogVideoComplete(std::string_view type);
    static void LogVideoNotComplete(std::string_view type);
    static void LogVideoPopup(std::string_view type);
    static void LogVideoPopupClickWatch(std::string_view type);
    static void LogNoVideoFilled(std::string_view type);
    static void LogCompletedRegistration(const std::string& method);
    static void LogCompletedTutorial(const std::string& step);
    static void LogUnlockAchievement(const std::string& id, const std::string& description, int stars);
    static void LogInitiatedCheckout(const std::string& contentId, float price);
    static void LogPurchaseCanceled(const std::string& contentId, float price);
    static void LogEarnCurrency(const std::string& currency, float amount, const std::string& type,
                                const std::string& id);
    static void LogSpendCurrency(const std::string& currency, float amount, const std::string& type,
                                 const std::string& id);
    static void LogPowerUp(const std::string& powerup);
    /// A garage purchase: the model, what it cost and the coins left.
    static void LogBuyCar(const std::string& model, int price, int balance);
    /// A garage choice for the lead car ("Surprise" for none): the model, its price and the coins.
    static void LogChooseCar(const std::string& model, int price, int balance);
    static void LogQuestComplete(const std::string& id);

    /// The app goes to the background: adds the session's play time, reports play-time milestones.
    static void OnApplicationPause();
    /// The app comes to the foreground: notes the install day, reports retention milestones.
    static void OnApplicationResume();
    /// The level clock: advances the tracked level's play time by `dt` seconds.
    static void Update(float dt);

    static void SetUserId(const std::string& id);
    static void SetUserProperties(const Data& properties);
    /// "Level Start" -> "level_start".
    static std::string Firebasify(std::string name);

    /// Information line "<color=green>tag</color>: fmt", then filled with `args`.
    static void Log(const std::string& tag, const std::string& fmt, const std::vector<engine::FormatArg>& args = {});
    /// The same with the tag in red, still at information level.
    static void Error(const std::string& tag, const std::string& fmt, const std::vector<engine::FormatArg>& args = {});

    // Stored counters, read once and cached; a set writes the stored setting at once.
    static float TimePlayedSeconds();
    static void SetTimePlayedSeconds(float seconds);
    /// Local midnight of the first day the app ran, in ticks since 1970-01-01 00:00 local time.
    static std::int64_t InstallTimeTicks();
    static void SetInstallTimeTicks(std::int64_t ticks);
    static int DaysRetainedReported();
    static void SetDaysRetainedReported(int bits);
    static int TimePlayedReported();
    static void SetTimePlayedReported(int bits);
    /// Days (fractional) from the install day's midnight to now; 0 before the first resume.
    static float DaysSinceInstall();

    /// The wall clock in local ticks; TimeUtils::CurrentTicks unless replaced. Tests set their own.
    using Clock = std::int64_t (*)();
    static void SetClock(Clock ticks);
    static std::int64_t CurrentTicks();
    static double CurrentSeconds();

    /// Back to the state of a fresh process: flags, tracked level, cached counters; the level clock
    /// stops. For a new data directory (tests).
    static void Reset();

private:
    static void OnInitialized(int flag);
    static void LevelEnded(const char* tag, const char* eventName, const Text& levelId, std::optional<float> value,
                           const std::optional<Data>& data);
    static void LogVideoEvent(std::string_view type, std::string_view what);
    static void ReportPlayTimeMilestones(float minutes);
    static void ReportRetentionMilestones(float days);
};

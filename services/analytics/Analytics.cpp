/*
 * Turns level and app events into calls to the SDKs, with all state in one shared AnalyticsState.
 * Initialize starts the SDKs and OnInitialized collects their completions as bits until the
 * expected set is full. A level report by index is wrapped as an ILevel, which sends the
 * progression event and passes its id to the tracking overloads; these send the app event through
 * LogLevel and LogEvent. A level start opens tracking and zeroes the play time, Update advances
 * it, and LevelEnded closes tracking.
 */
#include "services/analytics/Analytics.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "bridge/exec/Executor.h"
#include "bridge/native/Utils.h"
#include "engine/log/Log.h"
#include "services/analytics/AnalyticsKeys.h"
#include "services/analytics/AnalyticsLevel.h"
#include "services/analytics/AnalyticsState.h"
#include "services/analytics/sdk/AttributionSdk.h"
#include "services/analytics/sdk/GameMetricsSdk.h"
#include "services/analytics/sdk/SdkJournal.h"
#include "services/analytics/sdk/SocialSdk.h"

static_assert(std::is_same_v<Analytics::Data, Utils::Properties>, "event data goes to the bridge as it is");

namespace analytics_detail {

// The state is built on the first call, so it does not depend on the order in which static objects
// of different source files are initialised.
AnalyticsState& State()
{
    static AnalyticsState state;
    return state;
}

} // namespace analytics_detail

using analytics_detail::State;

namespace {

// One bit per SDK that reports its start later. Another such SDK needs a bit of its own, added to
// initFinishFlags before that SDK is started.
constexpr int SocialSdkFlag = 1;

const char* ProgressName(Analytics::Progress status)
{
    switch (status) {
    case Analytics::Progress::Start: return "Start";
    case Analytics::Progress::Complete: return "Complete";
    case Analytics::Progress::Fail: return "Fail";
    case Analytics::Progress::None: break;
    }
    return "None";
}

// An empty text counts as absent, just like a missing one.
bool Present(const Analytics::Text& text) { return text && !text->empty(); }

engine::FormatArg OrEmpty(const Analytics::Text& text)
{
    return text ? engine::FormatArg(*text) : engine::FormatArg("");
}

// The tag and the pattern are joined first, then filled; a pattern that is not a valid one (a level
// id with a brace in it) is written as it stands rather than lost.
void WriteTagged(const char* colour, const std::string& tag, const std::string& fmt,
                 const std::vector<engine::FormatArg>& args)
{
    std::string pattern = "<color=" + std::string(colour) + ">" + tag + "</color>: " + fmt;
    engine::Log::Info(engine::TryFormatPattern(pattern, args).value_or(pattern));
}

// Replaces the value of the first entry with this key and keeps its place; without one, the pair
// goes to the end. Setting "Level" to "7" in {Level: 3, Mode: A} gives {Level: 7, Mode: A}.
void SetEntry(Analytics::Data& data, const std::string& key, const std::string& value)
{
    auto found = std::find_if(data.begin(), data.end(), [&](const auto& entry) { return entry.first == key; });
    if (found != data.end())
        found->second = value;
    else
        data.emplace_back(key, value);
}

} // namespace

bool Analytics::IsInitialized() { return State().isInitialized; }
bool Analytics::FacebookReady() { return State().facebookReady; }
const Analytics::Text& Analytics::TrackingLevel() { return State().trackingLevel; }
float Analytics::LevelPlayedTime() { return State().levelPlayedTime; }
int Analytics::LevelTimePlayedReportedIndex() { return State().levelTimePlayedReportedIndex; }

std::map<int, std::string> Analytics::AdjustLevelEventKeys()
{
    // Without a settings asset the map is empty, so OnLevelPassed finds no token and sends no
    // attribution event.
    auto keys = AnalyticsKeys::Instance();
    return keys ? keys->LevelEventTokens() : std::map<int, std::string>{};
}

void Analytics::Initialize(bool update, std::function<void()> callback)
{
    auto& state = State();
    if (state.isInitialized) {
        engine::Log::Error("Analytics already initialized");
        return;
    }
    // The callback and both flag sets must be in place before any SDK starts, because
    // OnInitialized reads them.
    state.initCompleteCallback = std::move(callback);
    state.initFinishFlags = 0;
    state.initializedFlags = 0;

    // A missing settings asset is already reported by the loader; the SDKs then start without keys.
    auto keys = AnalyticsKeys::Instance();
    AnalyticsKeys settings = keys ? *keys : AnalyticsKeys{};

    // The bit is marked as expected before Init. A completion that found initFinishFlags still 0
    // would compare 1 with 0 and not count as finished.
    state.initFinishFlags |= SocialSdkFlag;
    SocialSdk::Init(settings.socialAppId, [] {
        engine::Log::Info("Facebook Initialized");
        State().facebookReady = true;
        SocialSdk::ActivateApp();
        OnInitialized(SocialSdkFlag);
    });

    GameMetricsSdk::Initialize(settings.gameKey, settings.secretKey);
    Log("Analytics.Initialize", "Game analytics initialized");
    AttributionSdk::Start(settings.attributionAppToken, settings.attributionEnvironment);

    if (update) {
        if (Executor* executor = Executor::Instance())
            state.levelClock = executor->ScheduleRepeat([](float dt) { Update(dt); }, 1.0f, true);
        else
            engine::Log::Error("Analytics.Initialize: no Executor, the level clock does not run");
    }
    // Flag 0 adds no bit and only runs the check. While the social SDK is outstanding it compares
    // 0 with 1 and returns; if no SDK had to be waited for, it would finish the start here.
    OnInitialized(0);
}

void Analytics::OnInitialized(int flag)
{
    auto& state = State();
    Log("Analytics.OnInitialized", "({0}, {1}, {2})", {flag, state.initializedFlags, state.initFinishFlags});
    state.initializedFlags |= flag;
    // The start is complete only when both sets are equal: with 1 expected, the social SDK's flag
    // turns 0 into 1 and the code goes on.
    if (state.initializedFlags != state.initFinishFlags) return;
    // The callback is moved out and the field emptied before the call, so a further pass through
    // here cannot run it twice.
    std::function<void()> callback = std::move(state.initCompleteCallback);
    state.initCompleteCallback = nullptr;
    if (callback) callback();
    // Set after the callback, so IsInitialized() still returns false while the callback runs.
    state.isInitialized = true;
    Log("Analytics.OnInitialized", "Complete Initialize!");
}

void Analytics::OnLevelStarted(int level) { OnLevelStarted(AnalyticsLevel(level)); }

void Analytics::OnLevelPassed(int level)
{
    OnLevelPassed(AnalyticsLevel(level));
    auto tokens = AdjustLevelEventKeys();
    // The tokens are keyed by level number, not by the zero-based index, so the index is converted
    // before the lookup.
    auto found = tokens.find(static_cast<int>(AnalyticsLevel::Number(level)));
    if (found != tokens.end()) AttributionSdk::TrackEvent(found->second);
}

void Analytics::OnLevelFailed(int level) { OnLevelFailed(AnalyticsLevel(level)); }

void Analytics::OnLevelStarted(const ILevel& level, const std::optional<Data>& data)
{
    OnLevelStarted(level.AnalyticsID(), data);
    GAProgression(Progress::Start, level.GA_Progress01(), level.GA_Progress02(), level.GA_Progress03(), std::nullopt);
}

void Analytics::OnLevelPassed(const ILevel& level, const std::optional<Data>& data)
{
    OnLevelPassed(level.AnalyticsID(), data);
    GAProgression(Progress::Complete, level.GA_Progress01(), level.GA_Progress02(), level.GA_Progress03(),
                  std::nullopt);
}

void Analytics::OnLevelFailed(const ILevel& level, const std::optional<Data>& data)
{
    OnLevelFailed(level.AnalyticsID(), data);
    GAProgression(Progress::Fail, level.GA_Progress01(), level.GA_Progress02(), level.GA_Progress03(), std::nullopt);
}

void Analytics::OnLevelInterupted(const ILevel& level, const std::optional<Data>& data)
{
    // Only the app event is sent: Progress has no status for an interrupted level.
    OnLevelInterupted(level.AnalyticsID(), data);
}

void Analytics::OnLevelStarted(const Text& levelId, const std::optional<Data>& data)
{
    auto& state = State();
    Log("Analytics.OnLevelStart", levelId.value_or(""));
    // A level still being tracked is only logged; the new start goes ahead and takes its place.
    if (state.trackingLevel)
        Error("Analytics.OnLevelStarted", "Currently tracking {0}, while {1} starts",
              {*state.trackingLevel, OrEmpty(levelId)});
    // An absent or empty id sends no event, but the lines below still reset the tracking.
    if (Present(levelId)) LogLevelStart(*levelId, "Level Start", std::nullopt, data);
    state.trackingLevel = levelId;
    state.levelPlayedTime = 0.0f;
    // -1 means that no threshold of LevelTimePlayedEventSeconds has been reached yet, since 0 is
    // already the index of the first one.
    state.levelTimePlayedReportedIndex = -1;
}

void Analytics::OnLevelPassed(const Text& levelId, const std::optional<Data>& data)
{
    Log("Analytics.OnLevelPassed", "{0}, play time {1}", {OrEmpty(levelId), State().levelPlayedTime});
    // Only a win carries the play time as the event's value; a failed or interrupted level passes
    // none.
    LevelEnded("Analytics.OnLevelPassed", "Level Achieved", levelId, State().levelPlayedTime, data);
}

void Analytics::OnLevelFailed(const Text& levelId, const std::optional<Data>& data)
{
    Log("Analytics.OnLevelFailed", levelId.value_or(""));
    LevelEnded("Analytics.OnLevelFailed", "Level Failed", levelId, std::nullopt, data);
}

void Analytics::OnLevelInterupted(const Text& levelId, const std::optional<Data>& data)
{
    Log("Analytics.OnLevelInterupted", levelId.value_or(""));
    LevelEnded("Analytics.OnLevelInterupted", "Level Interupted", levelId, std::nullopt, data);
}

// Shared end of a passed, failed or interrupted level. The event goes out even on a mismatch: if
// "12" is tracked and "13" is passed, the event names "13", the mismatch is logged, and the
// tracking of "12" ends.
void Analytics::LevelEnded(const char* tag, const char* eventName, const Text& levelId, std::optional<float> value,
                           const std::optional<Data>& data)
{
    auto& state = State();
    if (Present(levelId)) LogLevel(*levelId, eventName, value, data);
    // An end that comes while nothing is tracked counts as a mismatch too; an absent id is not
    // compared.
    if (levelId && levelId != state.trackingLevel)
        Error(tag, "Currently Tracking {0}, while passed {1}", {OrEmpty(state.trackingLevel), *levelId});
    // This also halts the play time, as Update does nothing without a tracked level. The time
    // reached stays readable until the next start sets it to 0.
    state.trackingLevel.reset();
}

void Analytics::OnLevelHint(const Text& levelId)
{
    Log("Analytics.OnLevelHint", levelId.value_or(""));
    // A hint leaves the tracking alone. Unlike a start or an end, it is sent without an id as
    // well, with an empty "Level".
    LogLevel(levelId.value_or(""), "Hint");
}

void Analytics::LogEvent(const std::string& name, std::optional<float> value, const std::optional<Data>& data)
{
    // Written before the readiness check, so an event that is then dropped still shows its name,
    // value and data in the log.
    Log("Analytics.LogEvent", "({0}, {1}, {2})",
        {name, value ? engine::FormatArg(*value) : engine::FormatArg(""),
         data ? Utils::ToJsonString(*data) : std::string("null")});
    if (!State().facebookReady) {
        engine::Log::Error(engine::Format("Analytics.LogEvent({0}). Facebook is not ready", name));
        return;
    }
    SocialSdk::Parameters parameters;
    if (data)
        for (const auto& [key, text] : *data) parameters.emplace_back(key, text);
    SocialSdk::LogAppEvent(name, value, parameters);
}

void Analytics::LogEvent(const std::string& name, const std::string& key, const std::string& value)
{
    LogEvent(name, std::nullopt, Data{{key, value}});
}

void Analytics::LogLevel(const std::string& levelId, const std::string& name, std::optional<float> value,
                         std::optional<Data> data)
{
    // The data is this method's own copy, so adding "Level" does not change the caller's. A
    // "Level" entry that the caller supplied is overwritten by levelId.
    if (!data) data.emplace();
    SetEntry(*data, "Level", levelId);
    LogEvent(name, value, data);
}

void Analytics::LogLevelStart(const std::string& levelId, const std::string& name, std::optional<float> value,
                              std::optional<Data> data)
{
    // This method and the three after it add nothing of their own: the event name comes from the
    // caller, and LogLevel does the work.
    LogLevel(levelId, name, value, std::move(data));
}

void Analytics::LogLevelAchieved(const std::string& levelId, const std::string& name, std::optional<float> value,
                                 std::optional<Data> data)
{
    LogLevel(levelId, name, value, std::move(data));
}

void Analytics::LogLevelInterupted(const std::string& levelId, const std::string& name, std::optional<float> value,
                                   std::optional<Data> data)
{
    LogLevel(levelId, name, value, std::move(data));
}

void Analytics::LogLevelFailed(const std::string& levelId, const std::string& name, std::optional<float> value,
                               std::optional<Data> data)
{
    LogLevel(levelId, name, value, std::move(data));
}

void Analytics::GAProgression(Progress status, const Text& s1, const Text& s2, const Text& s3, std::optional<int> score)
{
    engine::Log::Info(engine::Format("<color=green>Analytics.GAProgression({0}, {1}, {2}, {3}, {4})</color>",
                                     ProgressName(status), OrEmpty(s1), OrEmpty(s2), OrEmpty(s3),
                                     score ? engine::FormatArg(*score) : engine::FormatArg("")));
    // An empty level is no level: the hierarchy ends at the first one missing.
    if (!Present(s1)) return;
    // The cast goes by number, so the values of Progress must stay equal to those of the SDK's
    // enum.
    auto sdkStatus = static_cast<GameMetricsSdk::ProgressionStatus>(status);
    bool second = Present(s2);
    // A third level counts only below a second one: with "World1", an empty text and "5", just
    // "World1" is sent.
    bool third = second && Present(s3);
    // The form with a score takes the lower levels as optionals; without a score, the overload is
    // chosen by how many levels are present.
    if (score)
        GameMetricsSdk::AddProgressionEvent(sdkStatus, *s1, second ? s2 : std::nullopt, third ? s3 : std::nullopt,
                                            *score);
    else if (third)
        GameMetricsSdk::AddProgressionEvent(sdkStatus, *s1, *s2, *s3);
    else if (second)
        GameMetricsSdk::AddProgressionEvent(sdkStatus, *s1, *s2);
    else
        GameMetricsSdk::AddProgressionEvent(sdkStatus, *s1);
}

void Analytics::Update(float dt)
{
    auto& state = State();
    if (!state.trackingLevel) return;
    state.levelPlayedTime += dt;
    int reached = -1;
    // The thresholds rise, so the last match is the highest one reached: at 130 seconds 30, 60 and
    // 120 match, which gives index 2.
    for (int i = 0; i < static_cast<int>(LevelTimePlayedEventSeconds.size()); ++i)
        if (state.levelPlayedTime >= static_cast<float>(LevelTimePlayedEventSeconds[i])) reached = i;
    // The index only moves up while a level runs, and a long step may skip some: from 50 to 130
    // seconds it goes from 0 straight to 2.
    if (reached >= 0 && reached > state.levelTimePlayedReportedIndex) state.levelTimePlayedReportedIndex = reached;
}

void Analytics::SetUserId(const std::string& id) { Utils::SetFacebookUserId(id); }
void Analytics::SetUserProperties(const Data& properties) { Utils::SetFacebookUserProperties(properties); }

std::string Analytics::Firebasify(std::string name)
{
    // The cast to unsigned char is required, because std::tolower is undefined for the negative
    // values that a plain char can hold. Each character is replaced in place, so the length stays
    // the same.
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void Analytics::Log(const std::string& tag, const std::string& fmt, const std::vector<engine::FormatArg>& args)
{
    WriteTagged("green", tag, fmt, args);
}

void Analytics::Error(const std::string& tag, const std::string& fmt, const std::vector<engine::FormatArg>& args)
{
    WriteTagged("red", tag, fmt, args);
}

void Analytics::Reset()
{
    auto& state = State();
    // The clock is stopped while its handle is still at hand; the assignment below replaces the
    // handle along with the rest of the state.
    state.levelClock.Stop();
    state = {};
    SocialSdk::Shutdown();
    SdkJournal::CloseAll();
}

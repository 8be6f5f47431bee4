/*
 * Gives the game static access to two stores. Switches, volumes, times and the test index go
 * straight to engine::Prefs. Gold, level, experience and taps belong to GameDataStorage and are
 * read once into a process-wide State, then served from there until ClearCache. The setters for
 * gold, level and experience update the store, then the cache, then raise the event, and the
 * helpers that add, spend or level up go through them.
 */
#include "framework/persistence/Settings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/prefs/Prefs.h"
#include "engine/text/NumberText.h"
#include "framework/events/EventDispatcher.h"
#include "framework/persistence/GameDataStorage.h"

namespace Tandem {
namespace {

constexpr double TicksPerSecond = 10'000'000.0;

// An empty optional means "not read yet", which keeps a stored 0 apart from a value still to be
// fetched. The two policy flags have no store behind them.
struct State {
    std::optional<SecuredDouble> gold;
    std::optional<SecuredInt> level;
    std::optional<SecuredDouble> xp;
    std::optional<std::int64_t> taps;
    std::optional<int> debugToolFlag;
    std::function<int(const std::string&)> flagQuery;
    bool policyChecked = false;
    bool policyAdsRestricted = false;
};

// A static inside the function is built on the first call, so it is ready even for code that runs
// during static initialisation.
State& TheState()
{
    static State state;
    return state;
}

// Passes just the event type; a listener that wants the new number asks the getter.
void Raise(EventType type) { EventDispatcher::Instance().Dispatch(type); }

} // namespace

bool Settings::PrefsGetBool(const std::string& key, bool defaultValue)
{
    // The default goes in as text, so an absent key takes the same path as a stored one. "2" reads
    // as true, "-1" as false, and "yes" gives the default.
    std::optional<std::int32_t> number =
        engine::ParseNumber<std::int32_t>(engine::Prefs::GetString(key, defaultValue ? "1" : "0"));
    return number ? *number > 0 : defaultValue;
}

void Settings::PrefsSetBool(const std::string& key, bool value) { engine::Prefs::SetString(key, value ? "1" : "0"); }

std::int64_t Settings::PrefsGetLong(const std::string& key, std::int64_t defaultValue)
{
    return engine::ParseNumber<std::int64_t>(engine::Prefs::GetString(key, std::to_string(defaultValue)))
        .value_or(defaultValue);
}

void Settings::PrefsSetLong(const std::string& key, std::int64_t value)
{
    engine::Prefs::SetString(key, std::to_string(value));
}

std::int64_t Settings::LastTimePlayedTicks() { return PrefsGetLong(LAST_TIME_PLAYED, 0); }
void Settings::SetLastTimePlayedTicks(std::int64_t ticks) { PrefsSetLong(LAST_TIME_PLAYED, ticks); }

// A double holds whole numbers exactly up to 2^53, about 28.5 years of ticks. Beyond that the
// result may be rounded, so use the tick methods where the exact count matters.
double Settings::LastTimePlayed() { return static_cast<double>(LastTimePlayedTicks()) / TicksPerSecond; }

void Settings::SetLastTimePlayed(double seconds)
{
    // Out of range (or NaN) the conversion to an integer would be undefined: saturate instead.
    double ticks = std::trunc(seconds * TicksPerSecond);
    // For example, 1.5 seconds are 15,000,000 ticks.
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    // NaN is tested first because it fails both comparisons and would reach the cast. The highest
    // 64-bit integer rounds up to 2^63 as a double, which no longer fits, so the test has to be >=
    // and not >.
    std::int64_t stored = std::isnan(ticks)                       ? 0
                          : ticks <= static_cast<double>(lowest)  ? lowest
                          : ticks >= static_cast<double>(highest) ? highest
                                                                  : static_cast<std::int64_t>(ticks);
    SetLastTimePlayedTicks(stored);
}

bool Settings::PlayFirstTime() { return PrefsGetBool(PLAY_FIRST_TIME, true); }
void Settings::SetPlayFirstTime(bool value) { PrefsSetBool(PLAY_FIRST_TIME, value); }
float Settings::MusicVolume() { return engine::Prefs::GetFloat(MUSIC_VOLUME_KEY, 1.0f); }
void Settings::SetMusicVolume(float value) { engine::Prefs::SetFloat(MUSIC_VOLUME_KEY, value); }
float Settings::SfxVolume() { return engine::Prefs::GetFloat(SFX_VOLUME_KEY, 1.0f); }
void Settings::SetSfxVolume(float value) { engine::Prefs::SetFloat(SFX_VOLUME_KEY, value); }
bool Settings::MusicEnabled() { return PrefsGetBool(MUSIC_KEY, true); }
void Settings::SetMusicEnabled(bool value) { PrefsSetBool(MUSIC_KEY, value); }
bool Settings::SfxEnabled() { return PrefsGetBool(SFX_KEY, true); }
void Settings::SetSfxEnabled(bool value) { PrefsSetBool(SFX_KEY, value); }
bool Settings::VibrateEnabled() { return PrefsGetBool(VIBRATE_KEY, true); }
void Settings::SetVibrateEnabled(bool value) { PrefsSetBool(VIBRATE_KEY, value); }
bool Settings::ScreenShakeEnabled() { return PrefsGetBool(SCREEN_SHAKE_KEY, true); }
void Settings::SetScreenShakeEnabled(bool value) { PrefsSetBool(SCREEN_SHAKE_KEY, value); }
bool Settings::ReduceFlashing()
{
    // Asked by every sounding siren at every frame: read again only when the store changed.
    struct Kept {
        // Empty before the first call, which makes the comparison below unequal and forces the
        // first read.
        std::optional<std::uint64_t> revision;
        bool value = false;
    };
    static Kept kept;
    std::uint64_t revision = engine::Prefs::Revision();
    if (kept.revision != revision) {
        kept.value = PrefsGetBool(REDUCE_FLASHING_KEY, false);
        kept.revision = revision;
    }
    return kept.value;
}
void Settings::SetReduceFlashing(bool value) { PrefsSetBool(REDUCE_FLASHING_KEY, value); }
int Settings::UserABTestingIndex() { return engine::Prefs::GetInt(USER_ABTEST_INDEX, 0); }
void Settings::SetUserABTestingIndex(int value) { engine::Prefs::SetInt(USER_ABTEST_INDEX, value); }

// The first call fetches the value from the game data; later calls do not touch the store, so a
// change made there directly stays unseen until ClearCache.
SecuredDouble Settings::Gold()
{
    auto& gold = TheState().gold;
    if (!gold) gold = GameDataStorage::Instance().Gold();
    return *gold;
}

// The event comes last, so a listener that calls Gold() already gets the new value.
void Settings::SetGold(SecuredDouble value)
{
    GameDataStorage::Instance().SetGold(value);
    TheState().gold = value;
    Raise(EventType::GoldChanged);
}

SecuredInt Settings::Level()
{
    auto& level = TheState().level;
    if (!level) level = GameDataStorage::Instance().Level();
    return *level;
}

void Settings::SetLevel(SecuredInt value)
{
    GameDataStorage::Instance().SetLevel(value);
    TheState().level = value;
    Raise(EventType::LevelChanged);
}

SecuredDouble Settings::XP()
{
    auto& xp = TheState().xp;
    if (!xp) xp = GameDataStorage::Instance().XP();
    return *xp;
}

void Settings::SetXP(SecuredDouble value)
{
    GameDataStorage::Instance().SetXP(value);
    TheState().xp = value;
    Raise(EventType::XpChanged);
}

// A plain integer under a key of the general table, without the masking that the other three
// values have.
std::int64_t Settings::Taps()
{
    auto& taps = TheState().taps;
    if (!taps) taps = GameDataStorage::Instance().Get<std::int64_t>(GameDataStorage::TapsKey);
    return *taps;
}

// Unlike the setters above, raises no event.
void Settings::SetTaps(std::int64_t value)
{
    TheState().taps = value;
    GameDataStorage::Instance()[GameDataStorage::TapsKey] = value;
}

void Settings::AddGold(SecuredDouble amount)
{
    // The test is on the amount before rounding: 0.5 passes, adds 0 and still raises GoldChanged,
    // while 2.9 adds 2.
    if (amount <= 0.0) return;
    SetGold(Gold() + SecuredDouble::Floor(amount));
}

void Settings::SpendGold(SecuredDouble amount)
{
    // Keeps a negative price from adding gold. With 10 gold, spending 12.5 leaves -2.
    if (amount <= 0.0) return;
    SetGold(Gold() - SecuredDouble::Floor(amount));
}

void Settings::AddXp(SecuredDouble amount)
{
    if (amount <= 0.0) return;
    SetXP(XP() + SecuredDouble::Floor(amount));
}

void Settings::LevelUp() { SetLevel(Level() + 1); }

// Goes through SetXP, so XpChanged is raised even when experience was 0 already.
void Settings::Reset() { SetXP(0.0); }

bool Settings::DebugToolEnabled()
{
    State& state = TheState();
    // With no query set, the 0 is cached as well; SetFlagQuery clears it so that the new query
    // gets asked.
    if (!state.debugToolFlag) state.debugToolFlag = state.flagQuery ? state.flagQuery(DEBUG_TOOL_FLAG) : 0;
    return *state.debugToolFlag > 0;
}

void Settings::SetFlagQuery(std::function<int(const std::string& key)> query)
{
    TheState().flagQuery = std::move(query);
    TheState().debugToolFlag.reset();
}

bool Settings::PolicyChecked() { return TheState().policyChecked; }
void Settings::SetPolicyChecked(bool value) { TheState().policyChecked = value; }
bool Settings::PolicyAdsRestricted() { return TheState().policyAdsRestricted; }
void Settings::SetPolicyAdsRestricted(bool value) { TheState().policyAdsRestricted = value; }

// Raises no events and writes nothing. The flag query and the policy flags are kept, as they could
// not be read again from a store.
void Settings::ClearCache()
{
    State& state = TheState();
    state.gold.reset();
    state.level.reset();
    state.xp.reset();
    state.taps.reset();
    state.debugToolFlag.reset();
}

} // namespace Tandem

#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/persistence/Secured.h"

namespace Tandem {

/// The one place the game reads and writes what the framework keeps between runs: switches,
/// volumes and times in the engine's stored settings (written at once), and gold, level,
/// experience and taps in the game data file (kept in memory, written when the app pauses).
/// Values read from the game data are cached; setting gold, level or experience raises
/// GoldChanged, LevelChanged or XpChanged on the event bus, on every set.
class Settings {
public:
    static constexpr const char* LAST_TIME_PLAYED = "LAST_TIME_PLAYED";
    static constexpr const char* PLAY_FIRST_TIME = "PLAY_FIRST_TIME";
    static constexpr const char* MUSIC_VOLUME_KEY = "music_volume";
    static constexpr const char* SFX_VOLUME_KEY = "sfx_volume";
    static constexpr const char* MUSIC_KEY = "music_enabled";
    static constexpr const char* SFX_KEY = "sfx_enabled";
    static constexpr const char* VIBRATE_KEY = "vibrate_enabled";
    /// The player's accessibility switches: the camera's shake on a crash, and flashing effects
    /// (siren lamps blink, confetti bursts).
    static constexpr const char* SCREEN_SHAKE_KEY = "screen_shake_enabled";
    static constexpr const char* REDUCE_FLASHING_KEY = "reduce_flashing";
    static constexpr const char* USER_ABTEST_INDEX = "abtest_index";
    /// The host app's flag that opens the developer tools.
    static constexpr const char* DEBUG_TOOL_FLAG = "DEBUG_TOOL";

    /// 100-nanosecond ticks; 0 when never set.
    static std::int64_t LastTimePlayedTicks();
    static void SetLastTimePlayedTicks(std::int64_t ticks);
    /// Seconds (ticks / 10,000,000); a set keeps whole ticks, truncated toward zero.
    static double LastTimePlayed();
    static void SetLastTimePlayed(double seconds);

    static bool PlayFirstTime();
    static void SetPlayFirstTime(bool value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float SfxVolume();
    static void SetSfxVolume(float value);
    static bool MusicEnabled();
    static void SetMusicEnabled(bool value);
    static bool SfxEnabled();
    static void SetSfxEnabled(bool value);
    static bool VibrateEnabled();
    static void SetVibrateEnabled(bool value);
    /// On until switched off.
    static bool ScreenShakeEnabled();
    static void SetScreenShakeEnabled(bool value);
    /// Off until switched on.
    static bool ReduceFlashing();
    static void SetReduceFlashing(bool value);
    static int UserABTestingIndex();
    static void SetUserABTestingIndex(int value);

    static SecuredDouble Gold();
    static void SetGold(SecuredDouble value);
    static SecuredInt Level();
    static void SetLevel(SecuredInt value);
    static SecuredDouble XP();
    static void SetXP(SecuredDouble value);
    static std::int64_t Taps();
    static void SetTaps(std::int64_t value);

    /// Gold + floor(amount); nothing (and no event) for an amount of 0 or less.
    static void AddGold(SecuredDouble amount);
    /// Gold - floor(amount), with no lower bound: callers check what the player can afford.
    static void SpendGold(SecuredDouble amount);
    static void AddXp(SecuredDouble amount);
    static void LevelUp();
    /// Experience back to 0; gold and level stay.
    static void Reset();

    /// The host app's flag "DEBUG_TOOL", asked once and cached: true when above 0.
    static bool DebugToolEnabled();
    /// How flags are asked of the host app (start-up passes the native bridge's flag query).
    /// Until one is set every flag reads 0. Setting one drops the cached answer.
    static void SetFlagQuery(std::function<int(const std::string& key)> query);

    /// Kept in memory only; false at start.
    static bool PolicyChecked();
    static void SetPolicyChecked(bool value);
    static bool PolicyAdsRestricted();
    static void SetPolicyAdsRestricted(bool value);

    /// Forgets the cached values, so the next reads go to the stores again (a new data directory,
    /// tests).
    static void ClearCache();

    /// A boolean stored as the text "1" or "0": true when the text is an integer above 0. A text
    /// that is not an integer reads as `defaultValue`.
    static bool PrefsGetBool(const std::string& key, bool defaultValue);
    static void PrefsSetBool(const std::string& key, bool value);
    /// A 64-bit integer stored as decimal text; `defaultValue` when absent or not a number.
    static std::int64_t PrefsGetLong(const std::string& key, std::int64_t defaultValue);
    static void PrefsSetLong(const std::string& key, std::int64_t value);
};

} // namespace Tandem

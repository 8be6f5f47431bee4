#include "game/session/GamePrefs.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "framework/persistence/Settings.h"

using engine::Prefs;

namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
/// Counters the game adds to one at a time stay far enough below the largest int to never pass it.
constexpr int MaxCount = 1000000000;

/// The progress of a run that must leave the stored one alone: read from the store once, then
/// written here only.
std::optional<std::map<std::string, int>>& RunProgress()
{
    static std::optional<std::map<std::string, int>> progress;
    return progress;
}

int StoredInt(const std::string& key, int defaultValue)
{
    if (auto& run = RunProgress()) {
        auto it = run->find(key);
        if (it != run->end()) return it->second;
    }
    return Prefs::GetInt(key, defaultValue);
}

void StoreInt(const std::string& key, int value)
{
    if (auto& run = RunProgress())
        (*run)[key] = value;
    else
        Prefs::SetInt(key, value);
}

/// A stored number in [low, high]: the store is the player's to edit, and these numbers become
/// level indexes and counts. One out of range is said once and used clamped.
int StoredInRange(const std::string& key, int defaultValue, int low, int high)
{
    const int value = StoredInt(key, defaultValue);
    if (value >= low && value <= high) return value;
    static std::set<std::string> reported;
    if (reported.insert(key).second)
        engine::Log::Error("Stored " + key + " " + std::to_string(value) + " is out of range (" + std::to_string(low) +
                           " to " + std::to_string(high) + "); using " + std::to_string(std::clamp(value, low, high)));
    return std::clamp(value, low, high);
}

/// value + n without passing the largest int.
int SaturatingAdd(int value, int n) { return value > IntMax - n ? IntMax : value + n; }

} // namespace

void GamePrefs::KeepProgressForThisRun() { RunProgress().emplace(); }

bool GamePrefs::ProgressKeptForThisRun() { return RunProgress().has_value(); }

void GamePrefs::ForgetRunProgress() { RunProgress().reset(); }

int GamePrefs::ProgressInt(const std::string& key, int defaultValue) { return StoredInt(key, defaultValue); }
void GamePrefs::SetProgressInt(const std::string& key, int value) { StoreInt(key, value); }

int GamePrefs::LastPlayedLevel() { return StoredInRange(LEVEL_LAST_PLAYED, 0, 0, MaxLevelIndex); }
void GamePrefs::SetLastPlayedLevel(int value) { StoreInt(LEVEL_LAST_PLAYED, std::clamp(value, 0, MaxLevelIndex)); }

int GamePrefs::LastFinishedLevel() { return StoredInRange(LEVEL_LAST_FINISHED, -1, -1, MaxLevelIndex - 1); }
void GamePrefs::SetLastFinishedLevel(int value)
{
    StoreInt(LEVEL_LAST_FINISHED, std::clamp(value, -1, MaxLevelIndex - 1));
}

int GamePrefs::Coin() { return StoredInRange(COIN, 0, 0, IntMax); }
void GamePrefs::SetCoin(int value) { StoreInt(COIN, std::max(0, value)); }

void GamePrefs::AddCoin(int n)
{
    if (n >= 0) SetCoin(SaturatingAdd(Coin(), n));
}

void GamePrefs::SpendCoin(int n)
{
    int balance = Coin();
    // A refused spend changes nothing and is not reported: with 10 coins, SpendCoin(12) leaves 10,
    // so callers must check the balance first.
    if (n >= 0 && balance >= n) SetCoin(balance - n);
}

int GamePrefs::PowerupCounted() { return StoredInRange(POWERUP_COUNTED, 0, 0, MaxCount); }
void GamePrefs::SetPowerupCounted(int value) { StoreInt(POWERUP_COUNTED, std::clamp(value, 0, MaxCount)); }

int GamePrefs::PowerupActivated() { return StoredInRange(POWERUP_GUIDED, 0, 0, MaxCount); }
void GamePrefs::SetPowerupActivated(int value) { StoreInt(POWERUP_GUIDED, std::clamp(value, 0, MaxCount)); }

int GamePrefs::BestScore(int levelIndex)
{
    // The store is the player's to edit: a negative best is no best.
    return std::max(0, StoredInt(BEST_SCORE + std::to_string(levelIndex), 0));
}

void GamePrefs::SetBestScore(int levelIndex, int score)
{
    StoreInt(BEST_SCORE + std::to_string(levelIndex), std::max(0, score));
}

bool GamePrefs::PrefsGetBool(const std::string& key, bool defaultValue)
{
    return Tandem::Settings::PrefsGetBool(key, defaultValue);
}

void GamePrefs::PrefsSetBool(const std::string& key, bool value) { Tandem::Settings::PrefsSetBool(key, value); }

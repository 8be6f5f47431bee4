#include "game/session/GamePrefs.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "framework/persistence/Settings.h"

using engine::Prefs;

namespace {
bool& ToolRun()
{
    static bool kept = false;
    return kept;
}
} // namespace

void GamePrefs::KeepProgressForThisRun() { ToolRun() = true; }
bool GamePrefs::ProgressKeptForThisRun() { return ToolRun(); }
void GamePrefs::ForgetRunProgress() { ToolRun() = false; }

int GamePrefs::LastPlayedLevel() { return Prefs::GetInt(LEVEL_LAST_PLAYED, 0); }
void GamePrefs::SetLastPlayedLevel(int value) { Prefs::SetInt(LEVEL_LAST_PLAYED, std::max(0, value)); }

int GamePrefs::LastFinishedLevel() { return Prefs::GetInt(LEVEL_LAST_FINISHED, -1); }
void GamePrefs::SetLastFinishedLevel(int value) { Prefs::SetInt(LEVEL_LAST_FINISHED, value); }

int GamePrefs::Coin() { return Prefs::GetInt(COIN, 0); }
void GamePrefs::SetCoin(int value) { Prefs::SetInt(COIN, value); }

void GamePrefs::AddCoin(int n)
{
    if (n >= 0) SetCoin(Coin() + n);
}

void GamePrefs::SpendCoin(int n)
{
    int balance = Coin();
    if (n >= 0 && balance >= n) SetCoin(balance - n);
}

int GamePrefs::PowerupCounted() { return Prefs::GetInt(POWERUP_COUNTED, 0); }
void GamePrefs::SetPowerupCounted(int value) { Prefs::SetInt(POWERUP_COUNTED, value); }

int GamePrefs::PowerupActivated() { return Prefs::GetInt(POWERUP_GUIDED, 0); }
void GamePrefs::SetPowerupActivated(int value) { Prefs::SetInt(POWERUP_GUIDED, value); }

int GamePrefs::BestScore(int levelIndex)
{
    // The store is the player's to edit: a negative best is no best.
    return std::max(0, Prefs::GetInt(BEST_SCORE + std::to_string(levelIndex), 0));
}

void GamePrefs::SetBestScore(int levelIndex, int score)
{
    Prefs::SetInt(BEST_SCORE + std::to_string(levelIndex), std::max(0, score));
}

bool GamePrefs::PrefsGetBool(const std::string& key, bool defaultValue)
{
    return Tandem::Settings::PrefsGetBool(key, defaultValue);
}

void GamePrefs::PrefsSetBool(const std::string& key, bool value) { Tandem::Settings::PrefsSetBool(key, value); }

#include "game/session/LevelReward.h"

#include <algorithm>
#include <string>

#include "bridge/config/GlobalConfig.h"
#include "game/session/GamePrefs.h"
#include "services/analytics/Analytics.h"

LevelReward LevelReward::ForWin(int levelIndex, int score, int lastFinishedBefore)
{
    LevelReward reward;
    reward.levelIndex = levelIndex;
    reward.shown = std::max(0, GlobalConfig::Values()->levelWonCoins);
    reward.score = score;
    // The one check for the tools' runs: they play as the player would and store nothing of it.
    if (GamePrefs::ProgressKeptForThisRun()) return reward;
    reward.owed = levelIndex > lastFinishedBefore ? reward.shown : 0;
    reward.previousBest = GamePrefs::BestScore(levelIndex);
    reward.newBest = score > reward.previousBest;
    if (reward.newBest) GamePrefs::SetBestScore(levelIndex, score);
    return reward;
}

int LevelReward::Pay()
{
    const int paid = owed;
    owed = 0;
    if (paid <= 0) return 0;
    GamePrefs::AddCoin(paid);
    Analytics::LogEarnCurrency("Coin", static_cast<float>(paid), "Level", std::to_string(levelIndex + 1));
    return paid;
}

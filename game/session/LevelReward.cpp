/*
 * Works out what a win is worth and writes it into the player's saved progress. ForWin fixes the
 * coins and stores the score at once, but the coins reach the balance only when Pay is called on
 * the result.
 */
#include "game/session/LevelReward.h"

#include <algorithm>
#include <string>

#include "bridge/config/GlobalConfig.h"
#include "game/session/GamePrefs.h"
#include "services/analytics/Analytics.h"

namespace {

bool& EarnsWithoutStoring()
{
    static bool earns = false;
    return earns;
}

} // namespace

LevelReward LevelReward::ForWin(int levelIndex, int score, int lastFinishedBefore)
{
    LevelReward reward;
    reward.levelIndex = levelIndex;
    reward.shown = std::max(0, GlobalConfig::Values()->levelWonCoins);
    reward.score = score;
    if (!StoresProgress()) {
        // Only a level beyond the highest one finished pays: with lastFinishedBefore 4, index 5
        // owes the full reward and index 4 owes 0.
        if (EarnsWithoutStoring()) reward.owed = levelIndex > lastFinishedBefore ? reward.shown : 0;
        return reward;
    }
    reward.owed = levelIndex > lastFinishedBefore ? reward.shown : 0;
    // RecordScore returns the best from before its own write, so the comparison below still sees
    // the old value.
    reward.previousBest = RecordScore(levelIndex, score);
    reward.newBest = score > reward.previousBest;
    return reward;
}

bool LevelReward::StoresProgress() { return !GamePrefs::ProgressKeptForThisRun(); }

void LevelReward::EarnWithoutStoring(bool on) { EarnsWithoutStoring() = on; }

int LevelReward::RecordScore(int levelIndex, int score)
{
    if (!StoresProgress()) return 0;
    const int best = GamePrefs::BestScore(levelIndex);
    if (score > best) GamePrefs::SetBestScore(levelIndex, score);
    return best;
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

#pragma once
#include <string>

/// The player's progress in the engine's stored settings. Every access goes to the store (no
/// caching), so a value written here is on disk when the call returns. Values read back are
/// range-checked (the store is the player's to edit): out of range is logged and clamped.
class GamePrefs {
public:
    /// The highest level index a run may play (the command line's and the replays' bound too).
    static constexpr int MaxLevelIndex = 1000000;
    static constexpr const char* LEVEL_LAST_PLAYED = "LEVEL_LAST_PLAYED";
    static constexpr const char* LEVEL_LAST_FINISHED = "LEVEL_LAST_FINISHED";
    static constexpr const char* COIN = "COIN";
    static constexpr const char* POWERUP_COUNTED = "POWERUP_COUNTED";
    static constexpr const char* POWERUP_GUIDED = "POWERUP_GUIDED";
    /// The best score of a won run of a level: this prefix and the 0-based level index.
    static constexpr const char* BEST_SCORE = "BEST_SCORE_";

    /// From now on the progress is read from the store once and then kept in memory only: runs of
    /// the tools (a chosen level, a plan, a replay) play as the player would and store nothing.
    static void KeepProgressForThisRun();
    static bool ProgressKeptForThisRun();
    /// Back to the store (tests).
    static void ForgetRunProgress();

    /// Written at every level start; never below 0.
    static int LastPlayedLevel();
    static void SetLastPlayedLevel(int value);
    /// 0-based index of the highest level won; −1 before the first win.
    static int LastFinishedLevel();
    static void SetLastFinishedLevel(int value);
    static int Coin();
    static void SetCoin(int value);
    /// Adds n when n ≥ 0.
    static void AddCoin(int n);
    /// Subtracts n when n ≥ 0 and the balance covers it.
    static void SpendCoin(int n);
    /// The power-up meter's points.
    static int PowerupCounted();
    static void SetPowerupCounted(int value);
    /// How many guided runs the player has started.
    static int PowerupActivated();
    static void SetPowerupActivated(int value);

    /// The best score of a won run of the level at `levelIndex`; 0 before the first win.
    /// Any other number of the progress (the garage's), read and written where the progress of
    /// this run lives: the store, or memory for a run of the tools.
    static int ProgressInt(const std::string& key, int defaultValue);
    static void SetProgressInt(const std::string& key, int value);
    static int BestScore(int levelIndex);
    static void SetBestScore(int levelIndex, int score);

    /// A flag stored as the text "1" or "0".
    static bool PrefsGetBool(const std::string& key, bool defaultValue);
    static void PrefsSetBool(const std::string& key, bool value);
};

#pragma once

/// What a run earns: on a win, the won screen's coins, paid once per level won; on any ended run, a
/// best score for the level, so a level played again has a score to beat. A run of the tools leaves
/// the player's progress alone, so it earns and stores nothing.
struct LevelReward {
    int levelIndex = -1;
    /// Coins the won screen shows (the configured reward).
    int shown = 0;
    /// Coins still to pay: the reward the first time the level is won, else nothing.
    int owed = 0;
    int score = 0;
    /// The level's best before this run.
    int previousBest = 0;
    bool newBest = false;

    /// The reward of a win of `levelIndex` with `score`, where `lastFinishedBefore` is the highest
    /// level won before it; a beaten best is stored at once.
    static LevelReward ForWin(int levelIndex, int score, int lastFinishedBefore);
    /// Stores `score` as the level's best when it beats it (a lost run too); the best before.
    static int RecordScore(int levelIndex, int score);
    /// Whether this run may write the player's progress: not the tools' runs. The one place they
    /// are told apart.
    static bool StoresProgress();
    /// A bot run that shops in the garage earns the won screen's coins into the progress it keeps
    /// in memory, so it has coins to spend; nothing reaches the store either way.
    static void EarnWithoutStoring(bool on);
    /// Adds what is owed to the stored balance, once: the next call pays nothing. The coins paid.
    int Pay();
};

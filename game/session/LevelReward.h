#pragma once

/// What a won run earns: the won screen's coins, paid once per level won, and a best score. A run
/// of the tools leaves the player's progress alone, so it earns and stores nothing.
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
    /// Adds what is owed to the stored balance, once: the next call pays nothing. The coins paid.
    int Pay();
};

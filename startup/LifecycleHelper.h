#pragma once

/// What the start-up does at its own milestones: on pause it saves the two data files.
class LifecycleHelper {
public:
    static void OnBoostraped() {}
    static void OnResumed() {}
    /// Saves the settings file, then the game-data file (even when the first save failed, so a
    /// broken settings file never costs the player's progress).
    static void OnPaused();
};

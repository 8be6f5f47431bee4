#pragma once

/// Headless runs keep no wall clock in game state: ad pacing and analytics' play time read the
/// date and time at start-up plus the virtual clock's seconds since then, so a run paces its
/// interstitials the same however fast it goes.
class VirtualWallClock {
public:
    /// From now on, for the rest of the process.
    static void Install();
    /// Seconds of local time: start-up's wall clock plus clock time since start.
    static double Seconds();
};

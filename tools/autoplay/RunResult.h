#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// How one run of one level went, as the run lines, the CSV report and the summary show it.
struct RunResult {
    /// "careful", "hasty" or "player" (recorded or live input).
    std::string bot;
    std::uint64_t seed = 0;
    /// The level's number as the screens and the log show it ("Play level 2"): its index in the
    /// book + 1.
    int level = 0;
    std::string theme;
    int stops = 0;
    int cars = 0;
    /// "won", "lost", "timeout" (the bot found no way through in time) or "unfinished".
    std::string result;
    int score = 0;
    int coins = 0;
    int nearMisses = 0;
    int bestChain = 0;
    int guidedRuns = 0;
    /// Clock seconds the run took (what a player would sit through, speed-ups included).
    double seconds = 0.0;
    /// Clock seconds from the start of the run until a tap first counts (the convoy stands at the
    /// first stop); -1 when it never did.
    double rollIn = -1.0;
    /// Clock seconds each sent car stood at its stop line before it went (0 for a car sent while
    /// it still rolled up), in the order the cars went.
    std::vector<double> waits;
    double LongestWait() const;
    double MedianWait() const;
};

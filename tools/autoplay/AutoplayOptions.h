#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "tools/autoplay/AutoplayBot.h"

/// The command line of the autoplay tools, as the app hands it over.
struct AutoplayOptions {
    /// --autoplay[=careful|hasty]
    std::optional<AutoplayBot::Kind> bot;
    /// --autoplay-second-chance
    bool secondChance = false;
    /// --autoplay-garage: after each win the bot buys the cheapest locked model it can afford.
    bool garage = false;
    /// --levels A-B (level indexes, both included)
    std::optional<int> firstLevel;
    std::optional<int> lastLevel;
    /// --runs N
    int runs = 1;
    std::string report;
    std::string record;
    std::string replay;
    /// --level: where a single run starts (recorded with it).
    std::optional<int> level;
    /// --seed (runs of a plan use seed, seed + 1, ...)
    std::uint64_t seed = 1;
    bool headless = true;
    /// Print a line per run as it ends (benchmarks keep quiet).
    bool printRuns = true;
    /// --frames or --seconds was given.
    bool frameLimitGiven = false;

    bool Planned() const { return firstLevel.has_value(); }
    /// Whether the session has anything to do.
    bool Active() const { return bot || Planned() || !record.empty() || !replay.empty(); }

    /// "careful" or "hasty" (empty: careful); none for anything else.
    static std::optional<AutoplayBot::Kind> ParseBot(const std::string& text);
    /// "A-B" or "A"; false with `error` set for anything else.
    static bool ParseLevels(const std::string& text, int& first, int& last, std::string& error);
};

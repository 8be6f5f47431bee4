#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/autoplay/GameEventLog.h"
#include "tools/autoplay/PlayerInput.h"

/// A recorded session: what it started from (seed, level, control type, the stored progress),
/// every input with its frame, the frame times of a windowed run, and what the game said happened
/// (its event log and the run lines), so a replay can both repeat the run and check itself.
struct ReplayFile {
    static constexpr int Version = 1;

    std::optional<std::uint64_t> seed;
    std::optional<int> level;
    std::string controlType = "Tap";
    /// Who played: "careful", "hasty" or "player".
    std::string player = "player";
    /// The runs were started by a plan (--levels): only runs started by a "play" input count.
    bool planned = false;
    // The stored progress the session started from.
    int lastFinishedLevel = -1;
    int lastPlayedLevel = 0;
    int coins = 0;
    int powerupCounted = 0;
    /// The garage's model at the front of the convoy; −1 for "surprise me".
    int leadModel = -1;
    /// The garage's models owned (bit i: model i).
    int garageOwned = 1;
    /// The bot shopped in the garage (--autoplay-garage): wins earned coins kept in memory.
    bool garage = false;
    /// Ticks the session ran.
    int frames = 0;
    /// Empty for a headless run (every frame 1/60 s); one entry per frame otherwise.
    std::vector<double> frameTimes;
    /// The frame of every action the main thread took over from another thread (the services'
    /// answers), in order; a replay holds each back to its frame, so a window's start-up, whose
    /// answers come in real time, replays headless the same. None for a headless recording (its
    /// threads answer before the first frame) and in older recordings.
    std::optional<std::vector<int>> handovers;
    std::vector<PlayerInput> inputs;
    std::vector<GameEventLog::Entry> events;
    std::vector<std::string> results;

    /// Writes the file; false with `error` set when it cannot.
    bool Save(const std::string& path, std::string& error) const;
    /// Reads and checks a file (types, bounds, known inputs); none with `error` naming the problem.
    static std::optional<ReplayFile> Load(const std::string& path, std::string& error);
};

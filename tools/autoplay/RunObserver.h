#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "tools/autoplay/RunResult.h"

class Car;
class GameEventLog;
class LevelRoot;

/// Follows the game from the outside, frame by frame: a run starts when a new level root plays,
/// ends when the controller ends it, and is summed up from the controller's score, the stored coin
/// count, the guided runs seen and the game's own lines (near misses, chains).
class RunObserver {
public:
    explicit RunObserver(const GameEventLog& log) : log(log) {}

    /// Who plays the runs from now on, and from which seed.
    void SetPlayer(std::string name, std::uint64_t seed);
    /// Whether the next run to start counts; cleared when a run ends (planned runs set it each time).
    void Follow(bool value, bool once);
    /// After every tick; answers a run that ended in it (once).
    std::optional<RunResult> AfterFrame(double clockSeconds);
    bool Running() const { return running; }
    /// Clock seconds since the run in progress started.
    double Elapsed(double clockSeconds) const { return clockSeconds - startedAt; }
    /// Ends the run in progress with the given result ("timeout", "unfinished").
    RunResult Abandon(const std::string& result, double clockSeconds);

private:
    void Begin(LevelRoot* root, double clockSeconds);
    /// The roll-in and the waits at the stop lines, from what the convoy does this frame.
    void WatchStops(const LevelRoot& active, double clockSeconds);
    RunResult Finish(const std::string& result, double clockSeconds);

    const GameEventLog& log;
    std::string player = "player";
    std::uint64_t seed = 0;
    bool running = false;
    engine::Ref<LevelRoot> root;
    RunResult current;
    std::size_t firstLine = 0;
    int coinsAtStart = 0;
    double startedAt = 0.0;
    bool guided = false;
    bool following = true;
    bool followOnce = false;
    /// The car the next tap sends, the stop it waits at, and since when it has stood at its line
    /// (-1 while it still rolls up).
    engine::Ref<Car> waitingCar;
    int waitingStop = -1;
    double standingSince = -1.0;
};

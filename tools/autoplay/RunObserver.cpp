/*
 * Turns the game's state, looked at after each tick, into one summed-up result per run. AfterFrame
 * opens a run when a new level root is playing, passes the convoy to WatchStops while it lasts and
 * closes it through Finish, as Abandon does on a caller's request. Begin notes the clock, the
 * stored coins and the log's length, and Finish works out the run's figures from those marks.
 */
#include "tools/autoplay/RunObserver.h"

#include <algorithm>
#include <cstdio>

#include "game/session/GameController.h"
#include "game/session/GamePrefs.h"
#include "game/vehicles/Car.h"
#include "game/world/LevelRoot.h"
#include "tools/autoplay/GameEventLog.h"

namespace {

const char* ThemeName(MapTheme theme)
{
    switch (theme) {
    case MapTheme::City: return "City";
    case MapTheme::Forest: return "Forest";
    case MapTheme::Empty: return "Empty";
    }
    return "?";
}

} // namespace

void RunObserver::SetPlayer(std::string name, std::uint64_t runSeed)
{
    player = std::move(name);
    seed = runSeed;
}

void RunObserver::Follow(bool value, bool once)
{
    following = value;
    followOnce = once;
}

std::optional<RunResult> RunObserver::AfterFrame(double clockSeconds)
{
    GameController* game = GameController::Current();
    if (!game) return std::nullopt;
    LevelRoot* active = game->activeRoot.Get();
    std::optional<RunResult> ended;
    // Closing the old run first lets the new root open its own in this same frame, unless Finish
    // has just cleared following.
    if (running && active != root.Get()) ended = Finish("unfinished", clockSeconds); // replaced mid-run
    // root keeps its value after a run ends, so a finished level that is still current does not
    // start a second run.
    if (!running && following && active && active != root.Get() && game->gameState == GameController::State::Playing)
        Begin(active, clockSeconds);
    if (!running) return ended;
    WatchStops(*active, clockSeconds);
    // Counts the step from inactive to active, so a power-up that lasts 200 frames adds one.
    if (game->powerupActive && !guided) ++current.guidedRuns;
    guided = game->powerupActive;
    if (game->gameState == GameController::State::Ended) {
        current.score = game->score;
        return Finish(active->AnyCarCrashed() ? "lost" : "won", clockSeconds);
    }
    if (game->gameState == GameController::State::None) return Finish("unfinished", clockSeconds);
    current.score = game->score;
    return ended;
}

void RunObserver::Begin(LevelRoot* active, double clockSeconds)
{
    running = true;
    root = active;
    guided = false;
    current = RunResult{};
    current.bot = player;
    current.seed = seed;
    current.level = active->levelIndex + 1;
    current.theme = ThemeName(active->mapTheme);
    current.stops = active->StopCount();
    current.cars = static_cast<int>(active->cars.size());
    firstLine = log.Size();
    coinsAtStart = GamePrefs::Coin();
    startedAt = clockSeconds;
    waitingCar = nullptr;
    waitingStop = -1;
    standingSince = -1.0;
}

void RunObserver::WatchStops(const LevelRoot& active, double clockSeconds)
{
    if (active.AnyCarCrashed()) {
        waitingCar = nullptr; // a wait cut short by a crash is no wait for a gap
        return;
    }
    const Car* first = active.cars.empty() ? nullptr : active.cars.front().Get();
    if (current.rollIn < 0.0 && first && first->stopIndex == 0 && first->isAtStop)
        current.rollIn = clockSeconds - startedAt;
    // A changed stop index means the car has gone: standing since 12.0 and gone at 14.5 stores
    // 2.5.
    if (waitingCar && waitingCar->stopIndex != waitingStop) {
        current.waits.push_back(standingSince < 0.0 ? 0.0 : clockSeconds - standingSince);
        waitingCar = nullptr;
    }
    Car* front = active.FrontWaitingCar();
    if (!front || !active.canMoveCar()) return;
    if (front != waitingCar.Get()) {
        waitingCar = front;
        waitingStop = front->stopIndex;
        standingSince = -1.0;
    }
    // Set once per wait; later frames must not move it, or the wait would shrink.
    if (standingSince < 0.0 && front->isAtStop && !front->moving) standingSince = clockSeconds;
}

RunResult RunObserver::Abandon(const std::string& result, double clockSeconds)
{
    // Without a controller the score of the last observed frame stands.
    if (GameController* game = GameController::Current()) current.score = game->score;
    return Finish(result, clockSeconds);
}

RunResult RunObserver::Finish(const std::string& result, double clockSeconds)
{
    running = false;
    if (followOnce) following = false;
    current.result = result;
    current.coins = GamePrefs::Coin() - coinsAtStart;
    current.seconds = clockSeconds - startedAt;
    for (const GameEventLog::Entry& line : log.GameLinesSince(firstLine)) {
        if (line.text.rfind("Game: Near miss:", 0) == 0) ++current.nearMisses;
        int car = 0;
        int chain = 0;
        // Both numbers must parse for the line to count; "chain 2" gives a best chain of 3.
        if (std::sscanf(line.text.c_str(), "Game: Pass: car %d, chain %d", &car, &chain) == 2)
            current.bestChain = std::max(current.bestChain, chain + 1);
    }
    return current;
}

#pragma once
#include <optional>

#include "engine/core/Object.h"
#include "tools/autoplay/CrossingForecast.h"
#include "tools/autoplay/PlayerInput.h"

class Car;
class LevelRoot;

/// A player made of code. It looks at the game the way a player does (the convoy, the traffic, the
/// meter, which screen is up) and answers with what a player would press this frame.
///
/// careful: sends the front waiting car into a gap the forecast calls safe (after a long wait
/// without one, at the least risky moment it has seen), and with tap control taps the next car on
/// while it still rolls up to the line when the gap holds for it too; on a dangerous stop (trains,
/// or a long wait for a gap) it spends a full meter on the guided run; it takes the second chance
/// only when told to. hasty: sends a car whenever one may go.
///
/// Told to shop, after each win it opens the garage from the won screen, turns the cards to the
/// cheapest locked model, buys it when the balance allows (buying puts it to use), and closes the
/// garage before it goes on.
class AutoplayBot {
public:
    enum class Kind { Careful, Hasty };
    /// What to do on the end screens: in planned runs the next run is started from outside, so the
    /// bot only turns the offer down; playing as a player it presses next and restart.
    enum class Screens { Planned, AsPlayer };

    AutoplayBot(Kind kind, bool takeSecondChance, Screens screens, bool shop = false);

    /// This frame's input, if any (not yet performed).
    std::optional<PlayerInput::Kind> Decide();
    Kind GetKind() const { return kind; }
    /// Still busy in the garage after a win (or about to be): a planned run waits for it.
    bool Shopping() const;
    const char* Name() const { return kind == Kind::Careful ? "careful" : "hasty"; }

    /// Seconds of game time the careful bot waits at one stop for a safe gap. After that it takes
    /// the first moment that looks no worse than the least risky one it has seen while waiting
    /// (a bar that drops by `RiskSlack` every further second), and at `LastChance` it goes anyway:
    /// a run must end.
    static constexpr double Patience = 30.0;
    static constexpr double RiskSlack = 0.02;
    static constexpr double LastChance = 60.0;
    /// Waiting this long for a gap makes a stop dangerous.
    static constexpr double DangerWait = 3.0;

private:
    std::optional<PlayerInput::Kind> OnScreens();
    /// The next press in the garage over the won screen; none once done with this win.
    std::optional<PlayerInput::Kind> Shop();
    std::optional<PlayerInput::Kind> Careful(LevelRoot& root, const Car& car, bool ready);
    bool MeterFull() const;

    Kind kind;
    bool takeSecondChance;
    Screens screens;
    bool shop;
    /// The win the garage was opened for, and the win whose visit is over.
    engine::Ref<LevelRoot> openedFor;
    engine::Ref<LevelRoot> shopped;
    /// The model to buy and use on this visit (SurpriseMe: none), and the presses so far.
    int target = -1;
    int presses = 0;
    CrossingForecast forecast;
    /// Where the current wait began: the root, its stop and the game time.
    engine::Ref<LevelRoot> waitRoot;
    int waitStop = -1;
    double waitSince = 0.0;
    /// The least risky moment of the current wait (see CrossingForecast::Risk).
    double leastRisk = 0.0;
    /// The end screen was answered; a new run clears it.
    engine::Ref<LevelRoot> answered;
};

#include "tools/autoplay/AutoplayBot.h"

#include <algorithm>
#include <limits>
#include <string>

#include "bridge/config/GlobalConfig.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/session/GameController.h"
#include "game/session/GamePrefs.h"
#include "game/session/Garage.h"
#include "game/ui/GameLostUI.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameWonUI.h"
#include "game/ui/GarageUI.h"
#include "game/ui/PowerupBar.h"
#include "game/vehicles/Car.h"
#include "game/world/LevelRoot.h"

namespace {

bool TapControl() { return GlobalConfig::Values()->controlType == GlobalConfig::ControlType::Tap; }

PlayerInput::Kind SendInput() { return TapControl() ? PlayerInput::Kind::Tap : PlayerInput::Kind::Hold; }

/// Whether a tap would send a car now, as the game decides it.
bool TapCounts(const GameController& game) { return TapControl() && game.TapCounts(); }

/// The cheapest model not owned yet; none when all are owned.
std::optional<int> CheapestLocked()
{
    std::optional<int> cheapest;
    for (int model = 0; model < Garage::ModelCount(); ++model)
        if (!Garage::IsOwned(model) && (!cheapest || Garage::Price(model) < Garage::Price(*cheapest))) cheapest = model;
    return cheapest;
}

bool WonScreenUp()
{
    GameController* game = GameController::Current();
    GameWonUI* won = GameWonUI::Current();
    return game && won && won->IsShown() && game->gameState == GameController::State::Ended;
}

} // namespace

AutoplayBot::AutoplayBot(Kind kind, bool takeSecondChance, Screens screens, bool shop)
    : kind(kind), takeSecondChance(takeSecondChance), screens(screens), shop(shop)
{
}

std::optional<PlayerInput::Kind> AutoplayBot::Decide()
{
    GameController* game = GameController::Current();
    if (!game) return std::nullopt;
    if (auto answer = OnScreens()) return answer;
    LevelRoot* root = game->activeRoot.Get();
    if (game->gameState != GameController::State::Playing || !root || !root->playing) return std::nullopt;
    if (kind == Kind::Careful) forecast.Observe(*root, engine::Time::TimeSinceStart());
    if (game->powerupActive || !root->canMoveCar()) return std::nullopt;
    Car* car = root->FrontWaitingCar();
    if (!car || car->isCrashed) return std::nullopt;
    const bool ready = car->StandsAtLine();
    if (kind == Kind::Careful) return Careful(*root, *car, ready);
    if (TapControl()) return TapCounts(*game) ? std::optional(PlayerInput::Kind::Tap) : std::nullopt;
    return ready ? std::optional(PlayerInput::Kind::Hold) : std::nullopt;
}

std::optional<PlayerInput::Kind> AutoplayBot::OnScreens()
{
    GameController* game = GameController::Current();
    LevelRoot* root = game->activeRoot.Get();
    GameLostUI* lost = GameLostUI::Current();
    if (lost && lost->IsShown()) {
        const bool offer = lost->adsGroup && lost->adsGroup->ActiveSelf();
        if (offer && game->gameState == GameController::State::Playing) {
            if (lost->watchingAds) return std::nullopt;
            if (takeSecondChance) return PlayerInput::Kind::WatchVideo;
            if (screens == Screens::Planned) return PlayerInput::Kind::DeclineOffer;
            answered = root;
            return PlayerInput::Kind::NoThanks;
        }
        if (game->gameState == GameController::State::Ended && screens == Screens::AsPlayer && answered != root) {
            answered = root;
            return PlayerInput::Kind::Restart;
        }
        return std::nullopt;
    }
    if (shop && WonScreenUp() && shopped != root) return Shop();
    if (WonScreenUp() && screens == Screens::AsPlayer && answered != root) {
        answered = root;
        return PlayerInput::Kind::Next;
    }
    return std::nullopt;
}

bool AutoplayBot::Shopping() const
{
    GameController* game = GameController::Current();
    return shop && game && WonScreenUp() && shopped != game->activeRoot.Get();
}

std::optional<PlayerInput::Kind> AutoplayBot::Shop()
{
    engine::Ref<LevelRoot> root = GameController::Current()->activeRoot;
    GarageUI* garage = GarageUI::Current();
    if (!garage || (!garage->IsOpen() && openedFor == root)) {
        // No garage in the scene, or closed again: done with this win.
        shopped = root;
        return std::nullopt;
    }
    if (!garage->IsOpen()) {
        openedFor = root;
        presses = 0;
        const std::optional<int> model = CheapestLocked();
        target = model && GamePrefs::Coin() >= Garage::Price(*model) ? *model : Garage::SurpriseMe;
        return PlayerInput::Kind::Garage;
    }
    // One press more than turning once round the carousel and buying is plenty: if the garage
    // still has not done it by then, it will not.
    const bool wanted = target != Garage::SurpriseMe && Garage::Chosen() != target;
    if (wanted && ++presses <= garage->CardCount() + 1) {
        // Card 0 is "surprise me"; model i is card 1 + i.
        if (garage->Card() != target + 1) return PlayerInput::Kind::GarageNext;
        return PlayerInput::Kind::GarageAction;
    }
    return PlayerInput::Kind::GarageClose;
}

std::optional<PlayerInput::Kind> AutoplayBot::Careful(LevelRoot& root, const Car& car, bool ready)
{
    const double now = engine::Time::TimeSinceStart();
    const GameController& game = *GameController::Current();
    if (waitRoot != &root || waitStop != root.currentStopIndex || !ready) {
        // The clock of a wait runs from the moment the car stands at its line.
        waitRoot = &root;
        waitStop = ready ? root.currentStopIndex : -1;
        waitSince = now;
        leastRisk = std::numeric_limits<double>::infinity();
    }
    if (!ready) {
        // Rolling up behind the car just sent: a tap sends it on into the same gap when the gap
        // holds for it too, the way a player taps a convoy across in one go.
        if (TapCounts(game) && forecast.SafeToSend(root, car)) return PlayerInput::Kind::Tap;
        return std::nullopt;
    }
    const double waited = now - waitSince;
    const double risk = forecast.Risk(root, car);
    leastRisk = std::min(leastRisk, risk);
    const bool dangerous = forecast.HasTrainCrossing() || forecast.CrossingCount() >= 3 || waited >= DangerWait;
    if (dangerous && root.WaitingCarCount() >= 2 && MeterFull() && game.canActivatePowerup())
        return PlayerInput::Kind::Powerup;
    const bool leastRiskyYet = waited >= Patience && risk <= leastRisk + (waited - Patience) * RiskSlack;
    if (risk <= 0.0 || leastRiskyYet || waited >= LastChance) {
        if (risk > 0.0)
            engine::Log::Info("Autoplay: no safe gap at stop " + std::to_string(root.currentStopIndex) + " in " +
                              std::to_string(static_cast<int>(waited)) + " s; car " + std::to_string(car.carIndex) +
                              " goes at risk " + std::to_string(risk));
        waitStop = -1; // the next car starts a wait of its own
        return SendInput();
    }
    return std::nullopt;
}

bool AutoplayBot::MeterFull() const
{
    // The full bar is what a player sees; without a HUD, the stored meter says the same.
    if (GameUI* hud = GameUI::Current(); hud && hud->powerupBar && hud->powerupBar->barOn)
        return hud->powerupBar->barOn->ActiveSelf();
    GameController* game = GameController::Current();
    return game && GamePrefs::PowerupCounted() >= game->powerupRequire;
}

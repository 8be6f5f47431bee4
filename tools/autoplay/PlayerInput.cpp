/*
 * Turns a recorded or planned input into a call on whatever part of the game is there to take it.
 * Perform looks up the controller, screens and input system afresh on every call and keeps nothing
 * between calls, so an input whose target is absent does nothing or falls back to the controller.
 * The name table serves both directions, for writing a kind to a recording and for reading it
 * back.
 */
#include "tools/autoplay/PlayerInput.h"

#include <SDL_events.h>

#include <array>
#include <utility>

#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "game/session/GameController.h"
#include "game/session/GamePrefs.h"
#include "game/session/PlayType.h"
#include "game/ui/GameLostUI.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameWonUI.h"
#include "game/ui/GarageUI.h"
#include "game/ui/PowerupBar.h"

namespace {

// Recordings store these names, so changing one makes older recordings with it unreadable. The
// count has to match the rows: a spare slot would hold a null name, which KindNamed would then
// compare with a string.
constexpr std::array<std::pair<PlayerInput::Kind, const char*>, 18> Names{{
    {PlayerInput::Kind::Tap, "tap"},
    {PlayerInput::Kind::Hold, "hold"},
    {PlayerInput::Kind::Powerup, "powerup"},
    {PlayerInput::Kind::WatchVideo, "watch-video"},
    {PlayerInput::Kind::NoThanks, "no-thanks"},
    {PlayerInput::Kind::DeclineOffer, "decline-offer"},
    {PlayerInput::Kind::Next, "next"},
    {PlayerInput::Kind::Restart, "restart"},
    {PlayerInput::Kind::Play, "play"},
    {PlayerInput::Kind::FingerDown, "finger-down"},
    {PlayerInput::Kind::FingerMove, "finger-move"},
    {PlayerInput::Kind::FingerUp, "finger-up"},
    {PlayerInput::Kind::Back, "back"},
    {PlayerInput::Kind::Garage, "garage"},
    {PlayerInput::Kind::GaragePrev, "garage-prev"},
    {PlayerInput::Kind::GarageNext, "garage-next"},
    {PlayerInput::Kind::GarageAction, "garage-action"},
    {PlayerInput::Kind::GarageClose, "garage-close"},
}};

// Half the current size in pixels: a 1080 by 1920 screen gives (540, 960).
engine::Vector2 ScreenCentre()
{
    return {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.5f};
}

// Hands the event straight to the input system, not through SDL's queue, so it takes effect within
// this call. Only the type, scancode and state are filled in; the rest stays zero, the key symbol
// included.
void Key(SDL_EventType type, SDL_Scancode scancode)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    if (auto* input = engine::InputSystem::Current()) input->HandleEvent(event);
}

} // namespace

const char* PlayerInput::KindName(Kind kind)
{
    for (const auto& [k, name] : Names)
        if (k == kind) return name;
    // Only a kind without a row in Names gets here. KindNamed does not know this text, so a
    // recording that holds it would be refused on loading.
    return "?";
}

std::optional<PlayerInput::Kind> PlayerInput::KindNamed(const std::string& name)
{
    for (const auto& [k, text] : Names)
        if (name == text) return k;
    return std::nullopt;
}

void PlayerInput::Perform() const
{
    GameController* game = GameController::Current();
    switch (kind) {
    // Taps and holds act at the screen's centre and ignore `position`, which is why a recording
    // stores no coordinates for them.
    case Kind::Tap:
        if (game) game->OnTap(ScreenCentre());
        break;
    case Kind::Hold:
        if (game) game->OnHold(ScreenCentre());
        break;
    case Kind::Powerup:
        // The bar comes first, as a player would press it; the controller is asked directly only
        // when there is no HUD or the HUD has no bar.
        if (GameUI* hud = GameUI::Current(); hud && hud->powerupBar)
            hud->powerupBar->OnBarPressed();
        else if (game)
            game->OnActivatePowerup();
        break;
    case Kind::WatchVideo:
        if (GameLostUI* lost = GameLostUI::Current()) lost->OnAdsPressed();
        break;
    case Kind::NoThanks:
        if (GameLostUI* lost = GameLostUI::Current()) lost->OnNoThanksPressed();
        break;
    case Kind::DeclineOffer:
        // The offer turned down without asking for a restart: a planned run follows instead.
        if (GameLostUI* lost = GameLostUI::Current()) lost->OnSkipAds(false);
        break;
    case Kind::Next:
        // The screen may exist without being shown, so both are checked. Otherwise the controller
        // starts the level itself, which lets a run go on without end screens.
        if (GameWonUI* won = GameWonUI::Current(); won && won->IsShown())
            won->OnNextPressed();
        else if (game)
            game->Play(PlayType::Next);
        break;
    case Kind::Restart:
        if (GameLostUI* lost = GameLostUI::Current(); lost && lost->IsShown())
            lost->OnRestartPressed();
        else if (game)
            game->Play(PlayType::Restart);
        break;
    case Kind::Play:
        // A planned run starts fresh: its own seed, an empty meter, and the fixed steps in the same
        // place against the frames (otherwise where the runs before it left the fixed clock shifts
        // every physics step against the bot's frames, and the run goes differently).
        engine::Random::InitState(seed);
        engine::Time::AlignFixedClock();
        GamePrefs::SetPowerupCounted(0);
        // Comes last, so that the level starts with the seed, clock and meter already set. Those
        // three are reset even when there is no controller.
        if (game) game->Play(level);
        break;
    case Kind::FingerDown:
        if (auto* input = engine::InputSystem::Current()) input->InjectFingerDown(finger, position);
        break;
    case Kind::FingerMove:
        if (auto* input = engine::InputSystem::Current()) input->InjectFingerMove(finger, position);
        break;
    case Kind::FingerUp:
        if (auto* input = engine::InputSystem::Current()) input->InjectFingerUp(finger, position);
        break;
    case Kind::Back:
        // Press and release go out in one call, so the key is not left held for later frames.
        Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
        Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        break;
    case Kind::Garage:
        if (GameWonUI* won = GameWonUI::Current(); won && won->IsShown()) won->OnGaragePressed();
        break;
    case Kind::GaragePrev:
        // The garage's own buttons count only while it is open; at other times the input is
        // dropped without falling back to anything.
        if (GarageUI* garage = GarageUI::Current(); garage && garage->IsOpen()) garage->OnPrevPressed();
        break;
    case Kind::GarageNext:
        if (GarageUI* garage = GarageUI::Current(); garage && garage->IsOpen()) garage->OnNextPressed();
        break;
    case Kind::GarageAction:
        if (GarageUI* garage = GarageUI::Current(); garage && garage->IsOpen()) garage->OnActionPressed();
        break;
    case Kind::GarageClose:
        if (GarageUI* garage = GarageUI::Current(); garage && garage->IsOpen()) garage->OnClosePressed();
        break;
    }
}

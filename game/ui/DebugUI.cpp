/*
 * Backs the buttons of a test panel that changes settings while the game runs. Awake fills the
 * labels from the current values, and the handlers that change a labelled setting write to the
 * shared config object first and then refresh the label from it. The remaining handlers act on the
 * running game, the HUD or the panel itself. Each looks up what it needs when pressed and does
 * nothing if that is absent.
 */
#include "game/ui/DebugUI.h"

#include "engine/compat/Charconv.h"
#include <algorithm>

#include "bridge/config/GlobalConfig.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/InputField.h"
#include "game/session/GameController.h"
#include "game/ui/GameUI.h"
#include "game/vehicles/CarParticles.h"
#include "game/vehicles/SpawnConfig.h"
#include "game/world/LevelRoot.h"
#include "kit/base/SuperLog.h"

REFLECT_TYPE(DebugUI, engine::Component)
{
    type.Field("playLevelInput", &DebugUI::playLevelInput)
        .Field("colorModeText", &DebugUI::colorModeText)
        .Field("camButtonText", &DebugUI::camButtonText)
        .Field("themeButtonText", &DebugUI::themeButtonText)
        .Field("enemySpdText", &DebugUI::enemySpdText)
        .Field("spawnConfigs", &DebugUI::spawnConfigs)
        .Method("OnClosePressed", &DebugUI::OnClosePressed)
        .Method("OnPlayPressed", &DebugUI::OnPlayPressed)
        .Method("SwitchColorType", &DebugUI::SwitchColorType)
        .Method("SwitchMapTheme", &DebugUI::SwitchMapTheme)
        .Method("SwitchCamera", &DebugUI::SwitchCamera)
        .Method("ToggleFever", &DebugUI::ToggleFever)
        .Method("ToggleYellow", &DebugUI::ToggleYellow)
        .Method("ShiftEnemySpd", &DebugUI::ShiftEnemySpd)
        .Method("PrepareForBuild", &DebugUI::PrepareForBuild);
}

namespace {
/// The registered name of an enum value ("Multi", "Forest").
template <typename E> std::string NameOf(E value)
{
    // EnumName gives null for a value that has no registered name; the label then shows the
    // number.
    const std::string* name = engine::TypeOf<E>()->EnumName(static_cast<std::int64_t>(value));
    return name ? *name : std::to_string(static_cast<int>(value));
}
} // namespace

void DebugUI::Awake()
{
    if (auto config = GlobalConfig::Instance()) {
        if (colorModeText) colorModeText->Set(NameOf(config->myCarColorType));
        // The index counts from 0 and the label from 1, so index 0 reads as 1.
        if (camButtonText) camButtonText->Set(config->focusCameraIndex + 1);
        if (themeButtonText) themeButtonText->Set(NameOf(config->mapTheme));
    }
    ShowEnemySpeed();
}

void DebugUI::ShowEnemySpeed()
{
    if (!enemySpdText) return;
    // A label of -1 means there is no config to read. Otherwise the first config's lower field
    // stands for the whole list, though the others may hold different speeds.
    if (spawnConfigs.empty() || !spawnConfigs.front())
        enemySpdText->Set(-1);
    else
        enemySpdText->Set(spawnConfigs.front()->speed.a);
}

void DebugUI::OnClosePressed() { GetGameObject()->SetActive(false); }

void DebugUI::OnPlayPressed()
{
    int n = 0;
    if (playLevelInput) {
        const std::string& text = playLevelInput->GetText();
        // Parsing stops at the first character that is not a digit, so "12abc" gives 12. Empty
        // text or a number too large for an int reports an error and counts as 0.
        if (std::from_chars(text.data(), text.data() + text.size(), n).ec != std::errc()) n = 0;
    }
    // Turns the typed number into an index from 0: 5 plays index 4, while 0, 1 and -3 all play
    // index 0.
    if (GameController* game = GameController::Current()) game->PlayDebug(std::max(0, n - 1));
}

void DebugUI::SwitchColorType()
{
    auto config = GlobalConfig::Instance();
    if (!config) return;
    config->myCarColorType = config->myCarColorType == GlobalConfig::MyCarColorType::Multi
                                 ? GlobalConfig::MyCarColorType::Single
                                 : GlobalConfig::MyCarColorType::Multi;
    Corvid::SuperLog::Log("Backdoor - switch car color type to: " + NameOf(config->myCarColorType));
    // The cars of the level in play already have their colours, so the level is told to reskin;
    // with no active level only the setting changes.
    if (GameController* game = GameController::Current(); game && game->activeRoot)
        game->activeRoot->OnBackdoorReskin();
    if (colorModeText) colorModeText->Set(NameOf(config->myCarColorType));
}

void DebugUI::SwitchMapTheme()
{
    auto config = GlobalConfig::Instance();
    if (!config) return;
    // Steps by numeric value, so the cycle relies on the themes being numbered without gaps up to
    // Empty, where it wraps round to City.
    config->mapTheme = config->mapTheme == MapTheme::Empty
                           ? MapTheme::City
                           : static_cast<MapTheme>(static_cast<int>(config->mapTheme) + 1);
    Corvid::SuperLog::Log("Backdoor - switch map theme to: " + NameOf(config->mapTheme));
    if (themeButtonText) themeButtonText->Set(NameOf(config->mapTheme));
}

void DebugUI::SwitchCamera()
{
    auto config = GlobalConfig::Instance();
    if (!config) return;
    // Alternates between index 0 and 1, so a third camera would need a new modulus here.
    config->focusCameraIndex = (config->focusCameraIndex + 1) % 2;
    if (camButtonText) camButtonText->Set(config->focusCameraIndex + 1);
}

void DebugUI::ToggleFever()
{
    GameUI* hud = GameUI::Current();
    if (!hud || !hud->powerupBar) return;
    engine::GameObject* meter = hud->powerupBar->GetGameObject();
    meter->SetActive(!meter->ActiveSelf());
}

// The flag is static: one press affects all CarParticles, not a single car.
void DebugUI::ToggleYellow() { CarParticles::DebugHideWaitingAura = !CarParticles::DebugHideWaitingAura; }

// Adds the same amount to both ends, so the spread is kept: 5 to 8 shifted by 1 becomes 6 to 9. A
// negative amount slows the traffic, and repeated presses add up because the shared configs
// themselves are changed.
void DebugUI::ShiftEnemySpd(float f)
{
    for (const auto& config : spawnConfigs)
        if (config) {
            config->speed.a += f;
            config->speed.b += f;
        }
    ShowEnemySpeed();
}

void DebugUI::PrepareForBuild()
{
    Corvid::SuperLog::Log(engine::Format("{0} disable gameObject for build", GetGameObject()->Name()));
    GetGameObject()->SetActive(false);
}

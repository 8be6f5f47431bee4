/*
 * Shows a power-up meter as counted points over the points required, and handles the press that
 * spends it. RefreshBar sets the fill and picks the part-filled or the full object, while Update
 * only dims the group when the controller would not accept a power-up. A press goes to the
 * controller first and is counted once accepted.
 */
#include "game/ui/PowerupBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/session/GameController.h"
#include "game/session/GamePrefs.h"
#include "game/ui/ButtonPulse.h"
#include "game/world/LevelRoot.h"

REFLECT_TYPE(PowerupBar, engine::Component)
{
    type.Field("barOff", &PowerupBar::barOff)
        .Field("barOn", &PowerupBar::barOn)
        .Field("barValue", &PowerupBar::barValue)
        .Field("canvasGroup", &PowerupBar::canvasGroup)
        .Field("tapGuide", &PowerupBar::tapGuide)
        .Method("OnBarPressed", &PowerupBar::OnBarPressed);
}

void PowerupBar::RefreshBar(std::optional<float> overrideValue)
{
    GameController* game = GameController::Current();
    float x = 0.0f;
    // A given value wins over the stored one. Otherwise 30 points of 120 give 0.25 and show
    // barOff, 120 give 1 and show barOn, and 0 shows neither. Without a controller or a positive
    // requirement x stays 0, which also avoids dividing by zero.
    if (overrideValue)
        x = *overrideValue;
    else if (game && game->powerupRequire > 0)
        x = static_cast<float>(GamePrefs::PowerupCounted()) / static_cast<float>(game->powerupRequire);
    if (barValue) barValue->SetFillAmount(x);
    if (barOff) barOff->SetActive(x > 0.0f && x < 1.0f);
    if (barOn) {
        // Read before the switch below, so that refreshing a meter that is already full does not
        // start the pulse again.
        const bool wasOn = barOn->ActiveSelf();
        barOn->SetActive(x >= 1.0f);
        // A full meter calls for the tap: its button breathes until used.
        if (x >= 1.0f && !wasOn) ButtonPulse::Start(barOn.Get());
    }
    // The guide teaches the button: always on the level that hands out a full meter, elsewhere
    // until the player has used it twice.
    const bool secondLevel = game && game->activeRoot && game->activeRoot->levelIndex == 1;
    if (tapGuide) tapGuide->SetActive(x >= 1.0f && (secondLevel || GamePrefs::PowerupActivated() < 2));
}

void PowerupBar::PunchBar()
{
    engine::Transform* t = GetTransform();
    engine::Tweens::KillTarget(t);
    // Killing a punch midway leaves its scale behind; without this reset the next one would swing
    // around the wrong size.
    t->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    engine::Tweens::PunchScale(t, engine::Vector3(0.17f, 0.17f, 0.17f), 0.4f, 2, 1.0f);
}

void PowerupBar::OnBarPressed()
{
    GameController* game = GameController::Current();
    // A refused press leaves the guide up and the use count as it was.
    if (!game || !game->OnActivatePowerup()) return;
    PunchBar();
    if (tapGuide) tapGuide->SetActive(false);
    GamePrefs::SetPowerupActivated(GamePrefs::PowerupActivated() + 1);
}

void PowerupBar::Update()
{
    GameController* game = GameController::Current();
    if (canvasGroup) canvasGroup->SetAlpha(game && game->canActivatePowerup() ? 1.0f : NotReadyAlpha);
}

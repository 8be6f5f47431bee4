/*
 * Shows a level number, the one after it and a fill image that is either set by callers or
 * refreshed each frame from the active level.
 */
#include "game/ui/LevelBar.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/session/GameController.h"
#include "game/world/LevelRoot.h"

REFLECT_TYPE(LevelBar, engine::Component)
{
    type.Field("thisLevel", &LevelBar::thisLevel)
        .Field("nextLevel", &LevelBar::nextLevel)
        .Field("progressImage", &LevelBar::progressImage)
        .Field("autoRefresh", &LevelBar::autoRefresh);
}

float LevelBar::progress() const { return progressImage ? progressImage->FillAmount() : 0.0f; }

void LevelBar::SetProgress(float f)
{
    if (progressImage) progressImage->SetFillAmount(f);
}

void LevelBar::SetLevel(int i)
{
    if (thisLevel) thisLevel->Set(i);
    if (nextLevel) nextLevel->Set(i + 1);
}

void LevelBar::Update()
{
    // With refreshing off, a value given to SetProgress stays, such as the full bar of the won
    // screen.
    if (!autoRefresh) return;
    GameController* game = GameController::Current();
    // No active level empties the bar rather than leaving a stale fill.
    SetProgress(game && game->activeRoot ? game->activeRoot->CalculateCurrentProgress() : 0.0f);
}

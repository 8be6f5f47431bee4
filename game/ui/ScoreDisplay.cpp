/*
 * Keeps the last score set and mirrors it in a label, optionally with a punch.
 */
#include "game/ui/ScoreDisplay.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"

REFLECT_TYPE(ScoreDisplay, engine::Component) { type.Field("scoreText", &ScoreDisplay::scoreText); }

void ScoreDisplay::SetScore(int value)
{
    // Stored even without a label, so score() still reports it.
    shown = value;
    if (scoreText) scoreText->Set(value);
}

void ScoreDisplay::UpdateScore(int value, bool anim)
{
    SetScore(value);
    // The number is already updated here; only the punch is skipped.
    if (!anim || !scoreText) return;
    engine::Transform* label = scoreText->GetTransform();
    // Finish the running punch first, so quick additions never leave the label mid-scale.
    engine::Tweens::KillTarget(label, true);
    engine::Tweens::PunchScale(label, engine::Vector3(0.15f, 0.15f, 0.15f), 0.5f, 10, 1.0f);
}

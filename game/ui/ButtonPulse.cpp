/*
 * Makes a button pulse endlessly by tweening its scale. Older tweens on the transform are killed
 * first, so repeated calls do not stack.
 */
#include "game/ui/ButtonPulse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void ButtonPulse::Start(engine::GameObject* button)
{
    if (!button) return;
    engine::Transform* t = button->GetTransform();
    engine::Tweens::KillTarget(t);
    // The tween is relative, so this reset makes it swing between 1 and 0.85.
    t->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    // Real time: the end screens may sit over a frozen game.
    engine::Tweens::Scale(t, engine::Vector3(-0.15f, -0.15f, -0.15f), 0.4f)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUnscaled();
}

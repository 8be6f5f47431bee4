/*
 * Shows an increment with its reason, lets it rise for a moment and hides it again. Show can be
 * called while an earlier line is still rising: the single root is reused and starts over, so only
 * the latest line is seen.
 */
#include "game/ui/ScoreAddDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

REFLECT_TYPE(ScoreAddDisplay, engine::Component)
{
    type.Field("root", &ScoreAddDisplay::root)
        .Field("text", &ScoreAddDisplay::text)
        .Field("subText", &ScoreAddDisplay::subText)
        .Field("normal", &ScoreAddDisplay::normal)
        .Field("yellow", &ScoreAddDisplay::yellow);
}

void ScoreAddDisplay::Clear()
{
    if (root) root->GetGameObject()->SetActive(false);
}

void ScoreAddDisplay::Show(int add, const std::string& sub, bool yellowColor)
{
    const engine::Color color = yellowColor ? yellow : normal;
    // Both labels take the same colour; a missing label, or one without a text component, is
    // skipped.
    for (Corvid::TextSetter* label : {text.Get(), subText.Get()})
        if (label && label->text()) label->text()->SetColor(color);
    if (text) text->Set(add);
    if (subText) subText->Set(sub);
    if (!root) return;
    engine::Transform* r = root.Get();
    r->GetGameObject()->SetActive(true);
    // Stops the earlier rise before the position is reset, so two tweens never pull on the same
    // root.
    engine::Tweens::KillTarget(r);
    r->SetLocalPosition(engine::Vector3());
    // Rises 40 units from the origin in 0.35 seconds, then hides.
    engine::Tweens::LocalMove(r, engine::Vector3(0.0f, 40.0f, 0.0f), 0.35f).OnComplete([ref = root] {
        if (ref) ref->GetGameObject()->SetActive(false);
    });
}

/*
 * Floats a score number over the HUD and destroys its object when the move ends or when the object
 * is disabled. Spawn sets position, words and colours in that order, then starts the tween on the
 * number's own transform, leaving the root where it was placed.
 */
#include "game/ui/ScoreVisualOnUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

REFLECT_ENUM(ScoreVisualOnUI::Type)
{
    type.Value("Pass", ScoreVisualOnUI::Type::Pass).Value("NearMiss", ScoreVisualOnUI::Type::NearMiss);
}

REFLECT_TYPE(ScoreVisualOnUI, engine::Component)
{
    type.Field("text", &ScoreVisualOnUI::text)
        .Field("subtitle", &ScoreVisualOnUI::subtitle)
        .Field("life", &ScoreVisualOnUI::life)
        .Field("offset", &ScoreVisualOnUI::offset)
        .Field("nearMissColor", &ScoreVisualOnUI::nearMissColor)
        .Field("type", &ScoreVisualOnUI::type);
}

namespace {
// Either the setter or the text behind it may be absent; the colour is then skipped.
void Paint(const engine::Ref<Corvid::TextSetter>& label, engine::Color color)
{
    if (label && label->text()) label->text()->SetColor(color);
}
} // namespace

void ScoreVisualOnUI::Spawn(int value, engine::Vector3 position, Type t, std::optional<engine::Vector3> localOffset,
                            std::optional<engine::Color> overrideColor)
{
    engine::Transform* self = GetTransform();
    self->SetPosition(position);
    // Added after the position is set, so the offset counts in the parent's local units.
    if (localOffset) self->SetLocalPosition(self->LocalPosition() + *localOffset);
    if (text) text->Set(value);
    type = t;
    engine::Text* sub = subtitle ? subtitle->text() : nullptr;
    if (t == Type::NearMiss) {
        if (sub) sub->SetText("Near miss");
        Paint(text, nearMissColor);
        Paint(subtitle, nearMissColor);
    } else if (sub) {
        sub->SetText("");
    }
    // Applied last, so a given colour also replaces the near-miss one.
    if (overrideColor) {
        Paint(text, *overrideColor);
        Paint(subtitle, *overrideColor);
    }
    if (!text) {
        // Without a number nothing is tweened, so the object's end is timed instead.
        Destroy(GetGameObject(), life);
        return;
    }
    engine::Ref<engine::GameObject> go(GetGameObject());
    engine::Tweens::LocalMove(text->GetTransform(), engine::Vector3(offset.x, offset.y, 0.0f), life)
        .SetRelative()
        .OnComplete([go] {
            if (go) Destroy(go.Get());
        });
}

void ScoreVisualOnUI::OnDisable()
{
    // Disabling can also be part of the object's own destruction, and it must not be destroyed a
    // second time then.
    if (GetGameObject()->IsAlive()) Destroy(GetGameObject());
}

/*
 * Shows a score number in the world that drifts by offset for life seconds and then destroys its
 * own object. Spawn fills in the texts and starts the move; LateUpdate keeps the label turned to
 * the camera.
 */
#include "game/ui/ScoreVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraController.h"

REFLECT_ENUM(ScoreVisual::Type)
{
    type.Value("Pass", ScoreVisual::Type::Pass).Value("NearMiss", ScoreVisual::Type::NearMiss);
}

REFLECT_TYPE(ScoreVisual, engine::Component)
{
    type.Field("text", &ScoreVisual::text)
        .Field("subtitle", &ScoreVisual::subtitle)
        .Field("life", &ScoreVisual::life)
        .Field("offset", &ScoreVisual::offset)
        .Field("type", &ScoreVisual::type);
}

void ScoreVisual::Spawn(int value, engine::Vector3 position, Type t)
{
    GetTransform()->SetPosition(position);
    type = t;
    if (subtitle) subtitle->SetText(t == Type::NearMiss ? "Near miss" : "");
    if (!text) {
        // With no text there is no tween whose end would remove the object, so a timer does it.
        Destroy(GetGameObject(), life);
        return;
    }
    text->SetText(engine::Format("+{0}", value));
    // The object may be gone before the tween ends; the Ref then tests false, where a raw pointer
    // would dangle.
    engine::Ref<engine::GameObject> go(GetGameObject());
    engine::Tweens::LocalMove(text->GetTransform(), offset, life).SetRelative().OnComplete([go] {
        if (go) Destroy(go.Get());
    });
}

void ScoreVisual::LateUpdate()
{
    CameraController* cameras = CameraController::Current();
    if (!text || !cameras || !cameras->cam) return;
    engine::Transform* label = text->GetTransform();
    const engine::Vector3 away = label->Position() - cameras->cam->GetTransform()->Position();
    // With the camera exactly at the label there is no direction to face, so the rotation stays as
    // it was.
    if (away.SqrMagnitude() > 0.0f) label->SetForward(away);
}

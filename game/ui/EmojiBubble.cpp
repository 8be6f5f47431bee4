/*
 * Pops a picture up over a car, keeps it there for a while and then destroys its own object.
 * Nothing happens until Show is called; from then on a tween sequence drives the scale and
 * LateUpdate the position and facing. Whichever comes first, the end of the sequence or the loss
 * of the car, removes the bubble.
 */
#include "game/ui/EmojiBubble.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraController.h"
#include "game/ui/EmojiResources.h"
#include "game/vehicles/Car.h"

REFLECT_TYPE(EmojiBubble, engine::Component)
{
    type.Field("root", &EmojiBubble::root)
        .Field("back", &EmojiBubble::back)
        .Field("emo", &EmojiBubble::emo)
        .Field("duration", &EmojiBubble::duration);
}

void EmojiBubble::Show(Car* car, EmojiType type)
{
    auto resources = EmojiResources::Instance();
    const Emoji* emoji = resources ? resources->GetAnEmoji(type) : nullptr;
    followCar = car;
    // Must be set before the LateUpdate call below, which returns at once without it. That call
    // puts the bubble over the car straight away instead of leaving it at its old place.
    shown = true;
    if (emo) emo->SetSprite(emoji ? emoji->sprite() : nullptr);
    LateUpdate();
    engine::Transform* scaled = root ? root.Get() : GetTransform();
    scaled->SetLocalScale(engine::Vector3());
    // A second Show restarts the bubble; the earlier sequence would otherwise still reach its
    // callback and destroy the object too soon. With the default duration the new one lasts 0.25 +
    // 1.5 + 0.25 = 2 seconds.
    engine::Tweens::Kill(engine::TweenId(this));
    engine::Ref<engine::GameObject> go(GetGameObject());
    engine::Tweens::NewSequence()
        .SetId(engine::TweenId(this))
        .SetTarget(this)
        .Append(engine::Tweens::Scale(scaled, 1.0f, 0.25f).SetEase(engine::Ease::OutBack))
        .AppendInterval(duration)
        .Append(engine::Tweens::Scale(scaled, 0.0f, 0.25f).SetEase(engine::Ease::InBack))
        .AppendCallback([go] {
            if (go) Destroy(go.Get());
        });
}

void EmojiBubble::LateUpdate()
{
    if (!shown) return;
    Car* car = followCar.Get();
    if (!car) {
        // The car is gone: so is its bubble, this very frame.
        engine::Tweens::Kill(engine::TweenId(this));
        shown = false;
        Destroy(GetGameObject());
        return;
    }
    engine::Transform* self = GetTransform();
    if (car->bc) {
        const engine::Bounds bounds = car->bc->Bounds();
        // Measured from the top of the collider, so taller cars carry the bubble higher.
        self->SetPosition(engine::Vector3(bounds.center.x, bounds.Max().y + 0.55f, bounds.center.z));
    } else {
        self->SetPosition(car->GetTransform()->Position() + engine::Vector3(0.0f, 1.2f, 0.0f));
    }
    if (CameraController* cameras = CameraController::Current(); cameras && cameras->cam)
        self->SetRotation(cameras->cam->GetTransform()->Rotation());
}

void EmojiBubble::OnDestroy() { engine::Tweens::Kill(engine::TweenId(this)); }

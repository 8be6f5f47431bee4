/*
 * Plays a one-shot ring burst by tweening this object's own children, which are reused from one
 * play to the next. Awake switches them off; Play switches each on, resets its pose and starts a
 * move, a spin and a grow-then-shrink sequence, whose closing callback switches the child off
 * again.
 */
#include "game/ui/SparkBurst.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"

REFLECT_TYPE(SparkBurst, engine::Component)
{
    type.Field("radius", &SparkBurst::radius).Field("duration", &SparkBurst::duration);
}

void SparkBurst::Awake() { HideSparks(); }

void SparkBurst::HideSparks()
{
    engine::Transform* root = GetTransform();
    for (int i = 0; i < root->ChildCount(); ++i) root->GetChild(i)->GetGameObject()->SetActive(false);
}

void SparkBurst::Play()
{
    engine::Transform* root = GetTransform();
    const int count = root->ChildCount();
    for (int i = 0; i < count; ++i) {
        engine::Transform* spark = root->GetChild(i);
        engine::GameObject* object = spark->GetGameObject();
        // A replay may start while the last burst is still running; its tweens would fight the new
        // ones, and its callback could hide the spark midway.
        engine::Tweens::KillTarget(spark);
        object->SetActive(true);
        // Every other spark flies a little shorter, so the ring reads as a burst, not a circle.
        const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // With the default radius, even sparks travel 260 and odd ones 187.2.
        const float reach = radius * (i % 2 == 0 ? 1.0f : 0.72f);
        spark->SetLocalPosition(engine::Vector3());
        spark->SetLocalScale(engine::Vector3(0.4f, 0.4f, 1.0f));
        spark->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 0.0f));
        const engine::Vector3 to(std::cos(angle) * reach, std::sin(angle) * reach, 0.0f);
        // The callback runs after Play has returned, when the object may be gone, so it holds a
        // checked reference instead of the raw pointer.
        engine::Ref<engine::GameObject> ref(object);
        engine::Tweens::LocalMove(spark, to, duration).SetEase(engine::Ease::OutCubic).SetUnscaled();
        engine::Tweens::LocalRotate(spark, engine::Vector3(0.0f, 0.0f, 200.0f), duration).SetUnscaled();
        // The two scale steps share the duration 30 to 70, so at 0.7 seconds the spark grows for
        // 0.21 and shrinks for 0.49, vanishing just as its flight ends.
        engine::Tweens::NewSequence()
            .SetTarget(spark)
            .SetUnscaled()
            .Append(engine::Tweens::Scale(spark, 1.2f, duration * 0.3f).SetEase(engine::Ease::OutBack))
            .Append(engine::Tweens::Scale(spark, 0.0f, duration * 0.7f).SetEase(engine::Ease::InQuad))
            .AppendCallback([ref] {
                if (ref) ref->SetActive(false);
            });
    }
}

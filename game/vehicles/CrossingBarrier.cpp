/*
 * Turns a boom's hinge towards one of two angles chosen by the sirens. Start snaps to the angle
 * and Update swings there at a steady rate; both write the pose through Apply.
 */
#include "game/vehicles/CrossingBarrier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "game/vehicles/TrainSiren.h"

REFLECT_TYPE(CrossingBarrier, engine::Component)
{
    type.Field("boom", &CrossingBarrier::boom)
        .Field("sirens", &CrossingBarrier::sirens)
        .Field("raisedAngle", &CrossingBarrier::raisedAngle)
        .Field("loweredAngle", &CrossingBarrier::loweredAngle)
        .Field("speed", &CrossingBarrier::speed)
        .Property("Lowering", &CrossingBarrier::Lowering);
}

bool CrossingBarrier::Lowering() const
{
    for (const auto& siren : sirens)
        if (siren && siren->On()) return true;
    return false;
}

void CrossingBarrier::Start()
{
    // A level starts with its booms where its sirens want them, not swinging into place.
    angle = Lowering() ? loweredAngle : raisedAngle;
    Apply();
}

void CrossingBarrier::Update()
{
    const float target = Lowering() ? loweredAngle : raisedAngle;
    // MoveTowards stops exactly on the target, so this exact comparison holds at rest and the
    // transform is left alone. From 80 to 0 degrees at speed 90 takes about 0.9 seconds.
    if (angle == target) return;
    angle = engine::Mathf::MoveTowards(angle, target, speed * engine::Time::DeltaTime());
    Apply();
}

void CrossingBarrier::Apply()
{
    if (engine::GameObject* b = boom.Get()) b->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
}

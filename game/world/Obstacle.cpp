/*
 * Tracks one obstacle on a crossing road: spawning resets its state, and a car powering through it
 * is reported back to that road.
 */
#include "game/world/Obstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/vehicles/EnemyRoadBase.h"

REFLECT_TYPE(Obstacle, engine::Component)
{
    type.Field("distance", &Obstacle::distance)
        .Field("isPoweredThrough", &Obstacle::isPoweredThrough)
        .Field("shouldRemoveManually", &Obstacle::shouldRemoveManually)
        .Property("ActualLength", &Obstacle::ActualLength);
}

void Obstacle::OnSpawned(EnemyRoadBase* crossingRoad)
{
    road = crossingRoad;
    distance = 0.0f;
    isPoweredThrough = false;
    shouldRemoveManually = false;
}

void Obstacle::OnPoweredThrough(Car* car, const engine::Collision&)
{
    // Set before the road is told, so the road already sees the flag; without a road only the flag
    // changes.
    isPoweredThrough = true;
    if (EnemyRoadBase* r = road.Get()) r->OnObstaclePoweredThrough(this, car);
}

float Obstacle::ActualLength() const
{
    // The model's scale counts: length 4 under a z scale of 1.5 gives 6.
    const engine::GameObject* model = modelObject();
    const engine::Vector3 along{0.0f, 0.0f, length()};
    return (model ? model->GetTransform()->TransformVector(along) : along).Magnitude();
}

#include "game/vehicles/EnemyVehicle.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"

REFLECT_TYPE(EnemyVehicle, Obstacle)
{
    type.Field("rb", &EnemyVehicle::rb)
        .Field("model", &EnemyVehicle::model)
        .Field("col", &EnemyVehicle::col)
        .Field("nearMissCol", &EnemyVehicle::nearMissCol)
        .Field("baseLength", &EnemyVehicle::baseLength);
}

// Moved once per physics step: drawn blended between steps so traffic glides at any frame rate.
void EnemyVehicle::Awake()
{
    if (engine::Rigidbody* body = rb.Get()) body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
}

#pragma once
#include "engine/core/Object.h"
#include "game/world/Obstacle.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

/// A crossing vehicle: its solid collider crashes player cars, its larger trigger counts near misses.
class EnemyVehicle : public Obstacle {
public:
    const char* TypeName() const override { return "EnemyVehicle"; }
    EnemyVehicle* AsVehicle() override { return this; }

    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::Collider> col;
    engine::Ref<engine::Collider> nearMissCol;
    /// Along the model's local forward axis, in model units.
    float baseLength = 1.0f;

    void Awake() override;

    engine::GameObject* modelObject() const override { return model.Get(); }
    float length() const override { return baseLength; }
};

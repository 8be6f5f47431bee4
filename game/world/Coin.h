#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/world/Obstacle.h"

/// A coin lying on a crossing, spinning and bobbing until a player car takes it.
class Coin : public Obstacle {
public:
    const char* TypeName() const override { return "Coin"; }
    void Awake() override;
    void Update() override;

    engine::Ref<engine::GameObject> model;
    /// Degrees per second.
    float rotateSpeed = 360.0f;
    float updownSpeed = 1.0f;
    float updownMagnitude = 0.1f;
    float baseLength = 1.0f;
    engine::Vector3 baseModelPos;

    engine::GameObject* modelObject() const override;
    float length() const override { return baseLength; }
    /// Taken by a player car: scores, leaves its crossing and goes.
    void Eat();
};

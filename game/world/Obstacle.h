#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Car;
class EnemyRoadBase;
class EnemyVehicle;

namespace engine {
class GameObject;
struct Collision;
} // namespace engine

/// Anything a crossing moves along its path: traffic and coins.
class Obstacle : public engine::Component {
public:
    const char* TypeName() const override { return "Obstacle"; }

    /// The crossing that moves it.
    engine::Ref<EnemyRoadBase> road;
    /// Along that crossing's path.
    float distance = 0.0f;
    bool isPoweredThrough = false;
    bool shouldRemoveManually = false;

    /// The visible model's object.
    virtual engine::GameObject* modelObject() const = 0;
    /// Model length in model units.
    virtual float length() const = 0;
    virtual void OnSpawned(EnemyRoadBase* crossingRoad);
    virtual void OnPoweredThrough(Car* car, const engine::Collision& collision);

    /// The model's length along its forward axis once its scale is applied.
    float ActualLength() const;
    /// This obstacle as crossing traffic; none for a coin. A cast without a type search, for
    /// what reads every obstacle of a crossing at every frame.
    virtual EnemyVehicle* AsVehicle() { return nullptr; }
    /// Gone off screen for good: its road removes it. Only crossing cars ever are.
    virtual bool OutOfFarView() const { return false; }
};

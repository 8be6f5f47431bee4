#pragma once
#include "engine/core/Object.h"
#include "engine/resources/TemplateRef.h"
#include "game/vehicles/EnemyRoadBase.h"

class EnemyCar;

/// A crossing with a stream of cars at random gaps, and a coin in some of the gaps.
class EnemyRoadCar : public EnemyRoadBase {
public:
    const char* TypeName() const override { return "EnemyRoadCar"; }

    // Distances along the road's path.
    /// The free gap drawn for the next car, bumper to bumper.
    float currentCarDistance = 0.0f;
    /// Seconds until a coin may appear again.
    float coinSpawnTime = 0.0f;
    /// Where a coin may appear; −1: no coin in this gap.
    float nextCoinRolledDistance = -1.0f;
    /// Past this the coin is no longer made.
    float nextCoinRolledDistanceMax = 0.0f;
    float nextCarRolledDistance = 0.0f;
    /// How far the road has moved its traffic since play started.
    float rolledDistance = 0.0f;
    engine::TemplateRef<EnemyCar> nextCarPrefab;

    /// Draws the next gap, its coin and its car; `extraDist` is added to where they fall.
    void GenerateNext(float extraDist);

    void OnStart() override;
    void OnActiveChanged() override;
    void ActiveUpdate(float dt) override;
    void SpawnUpdate(float dt) override;
    void MoveUpdate(float dt) override;

private:
    /// Creates an obstacle from a template at the start of the path and puts it on the road.
    Obstacle* SpawnObstacle(const engine::Template* source);
    float CoinInterval() const;
};

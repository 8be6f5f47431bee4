#pragma once
#include "game/vehicles/EnemyVehicle.h"
#include "game/world/IReskinTarget.h"

/// A car of the crossing traffic.
class EnemyCar : public EnemyVehicle, public IReskinTarget {
public:
    const char* TypeName() const override { return "EnemyCar"; }

    /// Chance in [0, 1] that this template is taken when drawn.
    float spawnChance = 1.0f;
    /// Seen on screen for a while and gone off it: the road removes it.
    bool isOutOfFarView = false;

    bool OutOfFarView() const override { return isOutOfFarView; }
    void OnSpawned(EnemyRoadBase* crossingRoad) override;
    void RefreshSkin();
    void OnReskin(const ReskinObject& obj) override;
    /// Thrown off the road by a powered-up player car.
    void OnPoweredThrough(Car* car, const engine::Collision& collision) override;
};

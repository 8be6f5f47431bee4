#pragma once
#include "game/vehicles/EnemyVehicle.h"

/// The train of a train crossing; powered through it is only marked, it is too heavy to throw.
class EnemyTrain : public EnemyVehicle {
public:
    const char* TypeName() const override { return "EnemyTrain"; }
};

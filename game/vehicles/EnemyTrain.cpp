/*
 * Registers the train type for reflection, with no fields added.
 */
#include "game/vehicles/EnemyTrain.h"

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(EnemyTrain, EnemyVehicle) {}

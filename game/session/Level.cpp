/*
 * Exposes the level's fields to the engine's reflection, each under a string name equal to its C++
 * member name.
 */
#include "game/session/Level.h"

#include "engine/reflect/Reflect.h"
#include "game/vehicles/SpawnConfig.h"

REFLECT_TYPE(Level)
{
    type.Field("guid", &Level::guid)
        .Field("carCount", &Level::carCount)
        .Field("coinInterval", &Level::coinInterval)
        .Field("spawnConfig", &Level::spawnConfig)
        .Field("mapPieces", &Level::mapPieces)
        .Field("extraMapPieces", &Level::extraMapPieces);
}

/*
 * Binds the tuning constants and the two bounce curves to field names for reflection, and fetches
 * the shared object through the resource loader on each call, holding no copy of its own.
 */
#include "game/vehicles/CarPhysxConfig.h"

#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

REFLECT_TYPE(CarPhysxConfig)
{
    type.Field("baseForce", &CarPhysxConfig::baseForce)
        .Field("pressForce", &CarPhysxConfig::pressForce)
        .Field("stickToRoad", &CarPhysxConfig::stickToRoad)
        .Field("crashImpulse", &CarPhysxConfig::crashImpulse)
        .Field("flipSensitivity", &CarPhysxConfig::flipSensitivity)
        .Field("carBouncyCurveH", &CarPhysxConfig::carBouncyCurveH)
        .Field("carBouncyCurveV", &CarPhysxConfig::carBouncyCurveV);
}

std::shared_ptr<CarPhysxConfig> CarPhysxConfig::Instance()
{
    return engine::Resources::Load<CarPhysxConfig>(AssetName);
}

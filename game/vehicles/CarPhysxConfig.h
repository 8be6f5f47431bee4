#pragma once
#include <memory>

#include "engine/math/AnimationCurve.h"

/// Driving constants kept for the designers' tuning.
class CarPhysxConfig {
public:
    static constexpr const char* AssetName = "CarPhysxConfig";

    /// The asset "CarPhysxConfig", loaded on first use and cached; none when missing.
    static std::shared_ptr<CarPhysxConfig> Instance();

    float baseForce = 30.0f;
    float pressForce = 50.0f;
    float stickToRoad = 3.0f;
    float crashImpulse = 4.0f;
    float flipSensitivity = 0.75f;
    engine::AnimationCurve carBouncyCurveH;
    engine::AnimationCurve carBouncyCurveV;
};

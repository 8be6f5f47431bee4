#pragma once
#include "engine/math/Color.h"

namespace engine {

/// Scene-wide lighting and fog. Fog is linear in the distance from the camera: none before
/// FogStartDistance, all fog colour from FogEndDistance on.
class RenderSettings {
public:
    static Color AmbientLight();
    static void SetAmbientLight(Color value);
    static bool Fog();
    static void SetFog(bool enabled);
    static Color FogColor();
    static void SetFogColor(Color value);
    static float FogStartDistance();
    static void SetFogStartDistance(float value);
    static float FogEndDistance();
    static void SetFogEndDistance(float value);
    /// How far from the camera shadows are drawn (world units).
    static float ShadowDistance();
    static void SetShadowDistance(float value);
    /// Back to the defaults (a new scene, a new test).
    static void Reset();
};

} // namespace engine

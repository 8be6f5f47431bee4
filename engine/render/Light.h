#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

/// The scene's directional light: shines along its transform's forward. Only the first enabled
/// light is used (the game has one sun).
class Light final : public Component {
public:
    const char* TypeName() const override { return "Light"; }

    /// The first enabled light, or none.
    static Light* Main();

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }
    LightShadows Shadows() const { return shadows; }
    void SetShadows(LightShadows value) { shadows = value; }
    /// How dark shadows are: 0 none, 1 only the ambient light remains.
    float ShadowStrength() const { return shadowStrength; }
    void SetShadowStrength(float value) { shadowStrength = Mathf::Clamp01(value); }
    /// The direction light travels (the transform's forward).
    Vector3 Direction() const;

    void OnEnable() override;
    void OnDestroy() override;

private:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.6f;
};

} // namespace engine

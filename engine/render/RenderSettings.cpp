/*
 * Keeps one set of lighting, fog and shadow values for the whole process, made with its defaults
 * on first use. The setters write straight into it and the getters return copies, so a change
 * shows at the next read.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {
namespace {

struct Settings {
    Color ambient{0.45f, 0.47f, 0.52f, 1.0f};
    bool fog = false;
    Color fogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float fogStart = 30.0f;
    float fogEnd = 120.0f;
    float shadowDistance = 60.0f;
};

Settings& State()
{
    static Settings settings;
    return settings;
}

} // namespace

Color RenderSettings::AmbientLight() { return State().ambient; }
void RenderSettings::SetAmbientLight(Color value) { State().ambient = value; }
bool RenderSettings::Fog() { return State().fog; }
void RenderSettings::SetFog(bool enabled) { State().fog = enabled; }
Color RenderSettings::FogColor() { return State().fogColor; }
void RenderSettings::SetFogColor(Color value) { State().fogColor = value; }
float RenderSettings::FogStartDistance() { return State().fogStart; }
void RenderSettings::SetFogStartDistance(float value) { State().fogStart = value; }
float RenderSettings::FogEndDistance() { return State().fogEnd; }
void RenderSettings::SetFogEndDistance(float value) { State().fogEnd = value; }
float RenderSettings::ShadowDistance() { return State().shadowDistance; }
// Never below 1, so a zero or negative distance becomes 1 rather than turning shadows off.
void RenderSettings::SetShadowDistance(float value) { State().shadowDistance = std::max(1.0f, value); }
// Assigning a fresh Settings restores the initializers above, so a new field is reset without a
// change here.
void RenderSettings::Reset() { State() = Settings(); }

} // namespace engine

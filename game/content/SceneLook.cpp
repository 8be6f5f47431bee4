/*
 * Copies the fields into the global render settings whenever the component is enabled. Later
 * changes to a field show only after another enable, and disabling restores nothing: the values
 * stay until something else sets them.
 */
#include "game/content/SceneLook.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSettings.h"

REFLECT_TYPE(SceneLook, engine::Component)
{
    type.Field("ambientLight", &SceneLook::ambientLight)
        .Field("fog", &SceneLook::fog)
        .Field("fogColor", &SceneLook::fogColor)
        .Field("fogStartDistance", &SceneLook::fogStartDistance)
        .Field("fogEndDistance", &SceneLook::fogEndDistance);
}

void SceneLook::OnEnable()
{
    engine::RenderSettings::SetAmbientLight(ambientLight);
    engine::RenderSettings::SetFog(fog);
    engine::RenderSettings::SetFogColor(fogColor);
    engine::RenderSettings::SetFogStartDistance(fogStartDistance);
    engine::RenderSettings::SetFogEndDistance(fogEndDistance);
}

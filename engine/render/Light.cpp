/*
 * Registers a light with the render system when it is enabled and takes it out on destruction; the
 * main light is looked up there, null without a system.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Light* Light::Main()
{
    RenderSystem* system = RenderSystem::Existing();
    return system ? system->MainLight() : nullptr;
}

Vector3 Light::Direction() const { return GetTransform()->Forward(); }

void Light::OnEnable()
{
    if (RenderSystem* system = RenderSystem::Current()) system->AddLight(this);
}

void Light::OnDestroy()
{
    if (RenderSystem* system = RenderSystem::Existing()) system->RemoveLight(this);
}

} // namespace engine

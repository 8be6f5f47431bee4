#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

// Disabled renderers stay registered until destroyed, so the next pass can report them invisible.
void Renderer::OnEnable()
{
    if (RenderSystem* system = RenderSystem::Current()) system->AddRenderer(this);
}

void Renderer::OnDisable() { Retest(); }

void Renderer::OnDestroy()
{
    if (registeredIn) registeredIn->RemoveRenderer(this);
}

void Renderer::Retest()
{
    if (registeredIn) registeredIn->Retest(this);
}

} // namespace engine

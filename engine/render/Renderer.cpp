#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

// Disabled renderers stay registered until destroyed, so the next pass can report them invisible.
void Renderer::OnEnable()
{
    if (RenderSystem* system = RenderSystem::Current()) system->AddRenderer(this);
}

void Renderer::OnDestroy()
{
    if (RenderSystem* system = RenderSystem::Existing()) system->RemoveRenderer(this);
}

} // namespace engine

#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

// Disabled renderers stay registered until destroyed, so the next pass can report them invisible.
void Renderer::OnEnable()
{
    if (RenderSystem* system = RenderSystem::Current()) system->AddRenderer(this);
}

void Renderer::OnDisable() { Retest(); }

bool Renderer::IsVisible() const
{
    auto& self = const_cast<Renderer&>(*this);
    if (!asked) self.KeepAnswered();
    if (registeredIn && registeredIn->Unanswered(self)) registeredIn->AnswerNow(self);
    return visible;
}

// Brought up to date without callbacks: the newcomer hears only of changes from now on, as if
// the renderer had been answered all along.
void Renderer::OnVisibilityHeard()
{
    if (registeredIn) {
        if (registeredIn->Unanswered(*this)) registeredIn->AnswerNow(*this);
        registeredIn->Hear(*this);
    }
    Retest();
}

void Renderer::KeepAnswered()
{
    asked = true;
    if (registeredIn) registeredIn->Hear(*this);
    Retest(); // a pass that left it out may not hear of its moves
}

void Renderer::OnDestroy()
{
    if (registeredIn) registeredIn->RemoveRenderer(this);
}

void Renderer::Retest()
{
    if (registeredIn) registeredIn->Retest(this);
}

} // namespace engine

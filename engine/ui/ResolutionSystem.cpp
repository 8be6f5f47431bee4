/*
 * Checks the screen size at the start of each frame and, on a change, has ApplyNow lay out the UI
 * before calling the handlers, so they see rectangles for the new size. ApplyNow also records the
 * size, so calling it directly keeps BeginFrame from repeating the work.
 */
#include "engine/ui/ResolutionSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/render/Screen.h"
#include "engine/ui/IResolutionChangedHandler.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

[[maybe_unused]] const bool registered = SystemRegistry::Register<ResolutionSystem>();

} // namespace

ResolutionSystem::ResolutionSystem() : width(Screen::Width()), height(Screen::Height()) {}

ResolutionSystem* ResolutionSystem::Current()
{
    return Engine::HasCurrent() ? Engine::Current().System<ResolutionSystem>() : nullptr;
}

std::vector<std::pair<Component*, IResolutionChangedHandler*>> ResolutionSystem::Handlers()
{
    std::vector<std::pair<Component*, IResolutionChangedHandler*>> found;
    if (!Engine::HasCurrent()) return found;
    for (GameObject* go : Engine::Current().AllGameObjects()) {
        if (!go->ActiveInHierarchy()) continue;
        // Each entry pairs two views of one object: the Component for the alive check, the handler
        // for the call.
        for (const auto& c : go->Components())
            if (c->IsAlive() && c->Enabled())
                if (auto* handler = dynamic_cast<IResolutionChangedHandler*>(c.get()))
                    found.emplace_back(c.get(), handler);
    }
    return found;
}

void ResolutionSystem::ApplyNow()
{
    // Stored before the handlers run, so a size change made by one of them is noticed at the next
    // BeginFrame.
    width = Screen::Width();
    height = Screen::Height();
    if (UiSystem* ui = UiSystem::Existing()) ui->Layout();
    for (auto [component, handler] : Handlers())
        if (component->IsAlive())
            Guard::Run("ApplyNewResolution", component, [handler = handler] { handler->ApplyNewResolution(); });
}

void ResolutionSystem::BeginFrame()
{
    if (Screen::Width() != width || Screen::Height() != height) ApplyNow();
}

} // namespace engine

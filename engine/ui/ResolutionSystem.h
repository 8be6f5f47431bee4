#pragma once
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Component;
class IResolutionChangedHandler;

/// Tells the components that implement IResolutionChangedHandler when the screen size changes:
/// each frame, before anything else runs, it compares the screen size with the last one seen and,
/// when it differs, lays the UI out for the new size and then calls every handler.
///
/// One per engine, like the other engine systems.
class ResolutionSystem final : public EngineSystem {
public:
    static constexpr int Order = SystemOrder::Resolution;

    ResolutionSystem();
    ResolutionSystem(const ResolutionSystem&) = delete;
    ResolutionSystem& operator=(const ResolutionSystem&) = delete;

    /// The current engine's system; none without an engine.
    static ResolutionSystem* Current();

    /// The enabled handler components of the active objects, in object order.
    static std::vector<std::pair<Component*, IResolutionChangedHandler*>> Handlers();
    /// Lays the UI out and calls every handler now (what a size change does).
    void ApplyNow();

    void BeginFrame() override;

private:
    int width;
    int height;
};

} // namespace engine

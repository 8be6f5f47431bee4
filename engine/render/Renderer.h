#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawItem.h"

namespace engine {

class Camera;

/// Base of everything drawn in the world. Knows its world bounds and whether any enabled camera
/// sees them; on a change the render pass tells every component of the object
/// (OnBecameVisible / OnBecameInvisible), headless too.
class Renderer : public Component {
public:
    const char* TypeName() const override { return "Renderer"; }

    /// Seen by an enabled camera in the last render pass (false before the first).
    bool IsVisible() const { return visible; }
    virtual Bounds WorldBounds() const = 0;

    bool CastShadows() const { return castShadows; }
    void SetCastShadows(bool value) { castShadows = value; }
    bool ReceiveShadows() const { return receiveShadows; }
    void SetReceiveShadows(bool value) { receiveShadows = value; }

    /// Adds what this renderer draws as seen from `camera` (camera-facing shapes turn to it).
    virtual void CollectDraws(const Camera& camera, DrawQueue& out) = 0;

    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class RenderSystem;
    static constexpr std::size_t NotRegistered = ~std::size_t{0};
    std::size_t registrySlot = NotRegistered; // place in the render system's list
    bool visible = false;
    // The last visibility test, reused while the bounds, the layer and the views stay the same.
    static constexpr std::size_t RememberedPasses = 64;
    std::uint64_t testedViews = 0; // the render system's views stamp (never 0)
    int testedLayer = 0;
    Bounds testedBounds;
    std::uint64_t inPasses = 0; // bit i: inside the view of pass i
    bool castShadows = true;
    bool receiveShadows = true;
};

} // namespace engine

#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawItem.h"

namespace engine {

class Camera;
class RenderSystem;

/// Base of everything drawn in the world. Knows its world bounds and whether any enabled camera
/// sees them; on a change the render pass tells every component of the object
/// (OnBecameVisible / OnBecameInvisible), headless too.
///
/// The render pass looks again only at renderers that moved, changed layer, mesh or activity, or
/// whose bounds follow other state (BoundsFollowObject false), unless a view changed.
class Renderer : public Component, private Transform::Watcher {
public:
    const char* TypeName() const override { return "Renderer"; }

    /// Seen by an enabled camera in the last render pass (false before the first). Without
    /// graphics a pass asks only about renderers something hears or asked about; the first ask
    /// about another one answers it against the last pass's views, and passes ask about it from
    /// then on.
    bool IsVisible() const;
    /// Has every pass answer IsVisible for this renderer, as for one whose visibility play reads.
    void KeepAnswered();
    virtual Bounds WorldBounds() const = 0;
    /// True when the bounds change only with the object's place (and what the renderer itself
    /// reports through Retest); others are looked at every frame.
    virtual bool BoundsFollowObject() const { return false; }

    bool CastShadows() const { return castShadows; }
    void SetCastShadows(bool value) { castShadows = value; }
    bool ReceiveShadows() const { return receiveShadows; }
    void SetReceiveShadows(bool value) { receiveShadows = value; }

    /// Adds what this renderer draws as seen from `camera` (camera-facing shapes turn to it).
    virtual void CollectDraws(const Camera& camera, DrawQueue& out) = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Has the next render pass look at this renderer again (its bounds changed).
    void Retest();

private:
    friend class RenderSystem;
    // Moving objects are told of every move; once queued there is nothing more to do.
    void OnWatchedChange() override
    {
        if (!queued) Retest();
    }
    void OnVisibilityHeard() override;

    static constexpr std::size_t NotRegistered = ~std::size_t{0};
    std::size_t registrySlot = NotRegistered; // place in the render system's list
    RenderSystem* registeredIn = nullptr;
    bool queued = false; // in the render system's list of renderers to look at again
    std::size_t retestSlot = 0;
    bool visible = false;
    bool asked = false;           // IsVisible was read, or KeepAnswered called
    bool unanswered = false;      // left out of the last pass (nothing heard of it without graphics)
    bool heard = false;           // in the render system's list of renderers asked about without graphics
    std::uint64_t testedWalk = 0; // the render system's walks over everything when it was last tested
    // The last visibility test, reused while the bounds, the layer and the views stay the same.
    static constexpr std::size_t RememberedPasses = 64;
    std::uint64_t testedViews = 0; // the render system's views stamp (never 0)
    int testedLayer = 0;
    Bounds testedBounds;
    std::uint64_t inPasses = 0; // bit i: inside the view of pass i
    // With one camera: the view of the last full test (its views stamp) and how far the box then
    // lay inside every plane or outside one. The answer holds while the planes move less than
    // that around the box, whatever the camera did since.
    std::uint64_t marginViews = 0;
    float marginDepth = 0.0f;
    int marginPlane = -1;
    bool castShadows = true;
    bool receiveShadows = true;
};

} // namespace engine

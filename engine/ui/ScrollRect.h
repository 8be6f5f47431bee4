#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

/// How far content may be pulled past its edges: freely, back with a spring, or not at all.
enum class ScrollMovement { Unrestricted, Elastic, Clamped };

/// A scroll view: content (a larger rectangle) moved inside a viewport (its own rectangle unless
/// told otherwise, clipped to with a RectMask) by dragging, coasting on after release and slowing
/// down, and springing back when pulled past an edge. The normalised position runs from 0 (left,
/// bottom) to 1 (right, top) along each axis.
class ScrollRect final : public Component,
                         public IDragInitHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    const char* TypeName() const override { return "ScrollRect"; }

    /// Hears the normalised position whenever the content moved or changed size.
    ValueEvent<Vector2> onValueChanged;

    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* value) { content = value; }
    /// The viewport: the one set, else the scroll view's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* value);
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    bool Vertical() const { return vertical; }
    void SetVertical(bool value) { vertical = value; }
    ScrollMovement MovementType() const { return movementType; }
    void SetMovementType(ScrollMovement value) { movementType = value; }
    /// Seconds the spring takes to pull the content back (roughly).
    float Elasticity() const { return elasticity; }
    void SetElasticity(float value) { elasticity = value; }
    bool Inertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }
    /// The share of its speed coasting content keeps after one second.
    float DecelerationRate() const { return decelerationRate; }
    void SetDecelerationRate(float value) { decelerationRate = value; }
    /// UI units per second.
    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 value) { velocity = value; }
    bool Dragging() const { return dragging; }
    void StopMovement() { velocity = {}; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void OnDragInit(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        UiRect view;
        UiRect content;
    };
    /// The viewport and the content in the viewport's local space; content smaller than the view
    /// counts as the view's size, grown around its pivot.
    Bounds CurrentBounds() const;
    /// How far the content would have to move back to be inside its limits after moving by `delta`.
    Vector2 LimitOffset(const Bounds& bounds, Vector2 delta) const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(int axis, float value);
    void MoveContentTo(Vector2 anchoredPosition);
    void EnsureMask();

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vector2 velocity;
    bool dragging = false;
    Vector2 pointerStart;
    Vector2 contentStart;
    Vector2 previousContentPosition;
    Vector2 lastReported{-1.0f, -1.0f};
    bool reported = false;
};

} // namespace engine

/*
 * Moves a content rectangle inside a viewport as the pointer drags it, then lets it coast or
 * spring back after release. Drag events place the content from where the drag began; LateUpdate
 * moves it between drags, gathers speed during one and reports the normalised position. Both
 * measure the overrun with CurrentBounds and LimitOffset, in the viewport's local space. The speed
 * left in `velocity` when a drag ends is what carries the content on.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"

namespace engine {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

/// How far content pulled `overStretch` past its edge shows: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize)
{
    // A view without size would mean dividing by zero. In a view of 200, a pull of 100 gives 1 - 1
    // / 1.275, so about 43 shows; even an endless pull stays within 200.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretch);
}

/// A critically damped spring from `current` towards `target`, reaching it in about `smoothTime`.
float SpringTowards(float current, float target, float& speed, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). With smoothTime 0.1 and dt 0.02, x is 0.4 and decay about 0.67: from
    // rest at 100 with target 0, this step lands near 93.8.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (next > target)) {
        next = target;
        speed = 0.0f;
    }
    return next;
}

} // namespace

RectTransform* ScrollRect::Viewport() const
{
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Ensure(GetGameObject());
}

void ScrollRect::SetViewport(RectTransform* value)
{
    viewport = value;
    EnsureMask();
}

void ScrollRect::EnsureMask()
{
    GameObject* go = Viewport()->GetGameObject();
    if (!go->GetComponent<RectMask>()) go->AddComponent<RectMask>();
}

void ScrollRect::Start() { EnsureMask(); }

void ScrollRect::OnDisable()
{
    // Otherwise a view disabled in mid-drag would come back still dragging or coasting.
    dragging = false;
    velocity = {};
}

ScrollRect::Bounds ScrollRect::CurrentBounds() const
{
    const RectTransform* view = Viewport();
    Bounds b;
    b.view = view->Rect();
    const RectTransform* c = content.Get();
    if (!c) {
        b.content = b.view;
        return b;
    }
    const Transform* viewTransform = view->GetTransform();
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    for (const Vector3& corner : c->WorldCorners()) {
        const Vector3 p = viewTransform->InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    b.content = UiRect::FromMinMax(lo, hi);
    const Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = At(b.view.size, axis) - At(b.content.size, axis);
        // Content 40 wide with pivot 0.5 in a view of 100 gains 60, of which 30 go on the left.
        // LimitOffset relies on this: content no smaller than the view leaves a gap on one side at
        // most.
        if (excess > 0.0f) {
            At(b.content.min, axis) -= excess * At(pivot, axis);
            At(b.content.size, axis) = At(b.view.size, axis);
        }
    }
    return b;
}

Vector2 ScrollRect::LimitOffset(const Bounds& b, Vector2 delta) const
{
    Vector2 offset;
    if (movementType == ScrollMovement::Unrestricted) return offset;
    const Vector2 min = b.content.min + delta, max = b.content.Max() + delta;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        const float minOffset = At(b.view.min, axis) - At(min, axis);
        const float maxOffset = At(b.view.Max(), axis) - At(max, axis);
        // A gap at the lower edge needs a negative shift, one at the upper edge a positive shift.
        // With the view at 0 to 100 and content at 0 to 300, delta 20 gives -20 and delta -250
        // gives 50.
        if (minOffset < -0.001f)
            At(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            At(offset, axis) = maxOffset;
    }
    return offset;
}

float ScrollRect::NormalizedAlong(int axis) const
{
    const Bounds b = CurrentBounds();
    const float hidden = At(b.content.size, axis) - At(b.view.size, axis);
    const float gap = At(b.view.min, axis) - At(b.content.min, axis);
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    // Content from -50 to 250 in a view from 0 to 100 hides 200, and 50 / 200 gives 0.25.
    if (hidden <= 0.001f) return gap > 0.001f ? 1.0f : 0.0f;
    return gap / hidden;
}

// The inverse of NormalizedAlong. The value is not clamped, and an axis closed to dragging still
// moves, because this does not go through MoveContentTo.
void ScrollRect::SetNormalizedAlong(int axis, float value)
{
    RectTransform* c = content.Get();
    if (!c) return;
    const Bounds b = CurrentBounds();
    const float hidden = At(b.content.size, axis) - At(b.view.size, axis);
    const float wantedMin = At(b.view.min, axis) - value * hidden;
    const float delta = wantedMin - At(b.content.min, axis);
    if (std::fabs(delta) <= 0.01f) return;
    Vector2 position = c->AnchoredPosition();
    At(position, axis) += delta;
    c->SetAnchoredPosition(position);
}

Vector2 ScrollRect::NormalizedPosition() const { return {NormalizedAlong(0), NormalizedAlong(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 value)
{
    SetNormalizedAlong(0, value.x);
    SetNormalizedAlong(1, value.y);
}

float ScrollRect::HorizontalNormalizedPosition() const { return NormalizedAlong(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedAlong(0, value); }
float ScrollRect::VerticalNormalizedPosition() const { return NormalizedAlong(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedAlong(1, value); }

void ScrollRect::MoveContentTo(Vector2 anchoredPosition)
{
    RectTransform* c = content.Get();
    if (!c) return;
    const Vector2 current = c->AnchoredPosition();
    if (!horizontal) anchoredPosition.x = current.x;
    if (!vertical) anchoredPosition.y = current.y;
    if (anchoredPosition.x != current.x || anchoredPosition.y != current.y) c->SetAnchoredPosition(anchoredPosition);
}

void ScrollRect::OnDragInit(PointerEvent&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEvent& event)
{
    if (!IsActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!UiSpace::ScreenToLocal(Viewport(), event.position, local)) return;
    // Keeping both starting points lets OnDrag work from the whole distance moved, so corrections
    // do not pile up.
    pointerStart = local;
    contentStart = content->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEvent& event)
{
    if (!dragging || !IsActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!UiSpace::ScreenToLocal(Viewport(), event.position, local)) return;
    Vector2 position = contentStart + (local - pointerStart);
    const Bounds b = CurrentBounds();
    // The bounds describe the content where it is now, so the step is measured from there and not
    // from `contentStart`.
    const Vector2 offset = LimitOffset(b, position - content->AnchoredPosition());
    position += offset;
    if (movementType == ScrollMovement::Elastic) {
        // The offset has put `position` on the edge; this lets it out again by the softened
        // amount. An offset of -100 in a view of 200 ends 43 past the edge.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, b.view.size.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, b.view.size.y);
    }
    MoveContentTo(position);
}

void ScrollRect::OnEndDrag(PointerEvent&) { dragging = false; }

void ScrollRect::LateUpdate()
{
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::UnscaledDeltaTime();
    const Bounds b = CurrentBounds();
    const Vector2 offset = LimitOffset(b, {});
    if (!dragging && dt > 0.0f && (offset.SqrMagnitude() > 0.0f || velocity.SqrMagnitude() > 0.0f)) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = At(velocity, axis);
            if (movementType == ScrollMovement::Elastic && At(offset, axis) != 0.0f) {
                At(position, axis) =
                    SpringTowards(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
            } else if (inertia) {
                // Raising the rate to `dt` makes the slowdown independent of frame rate: at 0.135,
                // a speed of 1000 falls to 135 in one second, however many frames that takes.
                speed *= std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                At(position, axis) += speed * dt;
            } else {
                speed = 0.0f;
            }
        }
        // `b` belongs to the position before this step, so the limit has to be applied before
        // MoveContentTo changes it.
        if (movementType == ScrollMovement::Clamped) position += LimitOffset(b, position - c->AnchoredPosition());
        MoveContentTo(position);
    }
    if (dragging && inertia && dt > 0.0f) {
        // Blending smooths uneven pointer movement: at 60 frames per second the speed goes about a
        // sixth of the way to the new reading.
        const Vector2 fresh = (c->AnchoredPosition() - previousContentPosition) / dt;
        velocity = Vector2::Lerp(velocity, fresh, dt * 10.0f);
    }
    previousContentPosition = c->AnchoredPosition();
    const Vector2 now = NormalizedPosition();
    // `reported` makes the first pass notify whatever `lastReported` starts as.
    if (!reported || !(now == lastReported)) {
        reported = true;
        lastReported = now;
        onValueChanged.Invoke(now);
    }
}

} // namespace engine

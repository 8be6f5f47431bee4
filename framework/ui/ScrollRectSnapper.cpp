/*
 * Pulls a scroll view towards a snapped position while no finger holds it. Changes in the view's
 * position recompute targetPos through a listener, and Update then moves the view towards it a
 * step at a time whenever Snapping allows.
 */
#include "framework/ui/ScrollRectSnapper.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"
#include "kit/math/MathUtils.h"

namespace Corvid {
void ScrollRectSnapper::Awake()
{
    if (!scrollRect) Reset();
    // The view can outlive this component and keeps the listener, so the callback holds a Ref
    // instead of a bare pointer.
    engine::Ref<ScrollRectSnapper> self(this);
    if (engine::ScrollRect* view = scrollRect.Get())
        view->onValueChanged.AddListener([self](const engine::Vector2&) {
            if (ScrollRectSnapper* snapper = self.Get()) snapper->UpdateTarget();
        });
}

void ScrollRectSnapper::UpdateTarget()
{
    const engine::ScrollRect* view = scrollRect.Get();
    if (!view) return;
    // An axis that does not snap keeps the view's own position as its target, so it is not drawn
    // to a step.
    targetPos = view->NormalizedPosition();
    if (horizontal) targetPos.x = MathUtils::StepSnap(0, 1, targetPos.x, snapCount);
    if (vertical) targetPos.y = MathUtils::StepSnap(0, 1, targetPos.y, snapCount);
}

bool ScrollRectSnapper::Snapping() const
{
    if (tempDisable) return false;
    const engine::Finger* primary = engine::Input::GetFinger(0);
    // No touch means free to snap. A finger held outside the viewport does not block it either,
    // since it is not dragging this view's content.
    if (!primary || !primary->set) return true;
    const engine::ScrollRect* view = scrollRect.Get();
    return !view || !engine::UiSpace::Contains(view->Viewport(), primary->screenPosition);
}

void ScrollRectSnapper::Update()
{
    engine::ScrollRect* view = scrollRect.Get();
    if (!view || !Snapping()) return;
    const engine::Vector2 now = view->NormalizedPosition();
    // One step along the straight line: a view that snaps both ways moves no faster diagonally.
    const engine::Vector2 next = engine::Vector2::MoveTowards(now, targetPos, SnapSpeed());
    // SnapSpeed is a distance per update, not per second: 0.1 with four snap positions gives
    // 0.025, so a gap of 0.1 closes in about four updates. Once the target is reached, nothing
    // more is written to the view.
    if (next.x != now.x || next.y != now.y) view->SetNormalizedPosition(next);
}

REFLECT_TYPE(ScrollRectSnapper, engine::Component)
{
    type.Field("scrollRect", &ScrollRectSnapper::scrollRect)
        .Field("snapSpeed", &ScrollRectSnapper::snapSpeed)
        .Field("snapCount", &ScrollRectSnapper::snapCount)
        .Field("vertical", &ScrollRectSnapper::vertical)
        .Field("horizontal", &ScrollRectSnapper::horizontal)
        .Field("tempDisable", &ScrollRectSnapper::tempDisable)
        .Property("Snapping", &ScrollRectSnapper::Snapping);
}

} // namespace Corvid

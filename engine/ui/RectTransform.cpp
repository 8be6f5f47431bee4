/*
 * Works out each element's rectangle from its anchors, pivot and size delta, and writes the
 * resulting position to the Transform, recomputing only when something changed. Stamps carry
 * changes downwards: a recomputed rectangle takes a fresh number, and a child recomputes once its
 * parent's number differs from the one it last saw. UpdateLayout handles one element and relies on
 * a current parent, while EnsureLayout settles the ancestors first, which is why the public
 * setters and computed getters start there. Lookups of child rectangles and neighbouring
 * components are cached as well and checked on each request.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

// Every recomputed rectangle gets a new number, so a child (or a graphic) knows its parent's
// rectangle changed by comparing one integer.
std::uint64_t lastStamp = 0;

bool SameXY(Vector3 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

} // namespace

RectTransform* RectTransform::Create(const std::string& name, RectTransform* parent)
{
    GameObject* go = GameObject::Create(name, parent ? parent->GetGameObject()->GetScene() : nullptr);
    // Parent first, keeping the local position: the new element then starts at its anchors.
    if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Ensure(GameObject* go)
{
    if (auto* existing = go->GetComponent<RectTransform>()) return existing;
    return go->AddComponent<RectTransform>();
}

void RectTransform::Awake() { EnsureLayout(); }

void RectTransform::UpdateLayout() const
{
    Transform* t = GetTransform();
    const Transform* p = t->Parent();
    const bool parentChanged = p != seenParent;
    // The second test repeats the lookup while the parent has no known RectTransform, so one added
    // later, or replaced after being destroyed, is picked up without a re-parent.
    if (parentChanged || (p && !parentRect)) {
        seenParent = p;
        parentRect = p ? p->GetGameObject()->GetComponent<RectTransform>() : nullptr;
    }
    const RectTransform* pr = parentRect.Get();
    const std::uint64_t parentStamp = pr ? pr->stamp : 0;
    if (layoutDirty || parentChanged || parentStamp != parentStampSeen) {
        const UiRect parentArea = pr ? pr->rect : UiRect{};
        const Vector2 aMin = parentArea.min + Vector2::Scale(parentArea.size, anchorMin);
        const Vector2 aMax = parentArea.min + Vector2::Scale(parentArea.size, anchorMax);
        // For a parent spanning x -100 to 100, anchors 0 and 1 with a size delta of -20 give aMin
        // -100, aMax 100 and a width of 180. With pivot 0.5 the rectangle then starts at -90 and
        // the reference point is 0.
        const Vector2 size = aMax - aMin + sizeDelta;
        rect = {-Vector2::Scale(pivot, size), size};
        reference = aMin + Vector2::Scale(aMax - aMin, pivot);
        parentStampSeen = parentStamp;
        layoutDirty = false;
        stamp = ++lastStamp;
        // Its children follow in the next layout.
        Transform::NoteLayoutChange();
    }

    const Vector3 local = t->LocalPosition();
    // A local position other than the one last written means an outside move. It is measured from
    // the old reference because the new one may have just shifted: written at 10 from reference 0,
    // then tweened to 25, the offset becomes 25, and if the reference is now 50 the element lands
    // at 75.
    if (placed && !SameXY(local, writtenPosition)) {
        // Moved through the Transform (a tween, a world position): keep where it was put. After a
        // re-parent that kept the world position, measure from the new parent's reference point.
        anchoredPosition = Vector2{local.x, local.y} - (parentChanged ? reference : writtenReference);
    }
    const Vector2 wanted = reference + anchoredPosition;
    // The position is checked on every call, even when the rectangle was not recomputed, and z
    // stays whatever the Transform holds.
    if (!placed || !SameXY(local, wanted)) t->SetLocalPosition({wanted.x, wanted.y, local.z});
    writtenPosition = wanted;
    writtenReference = reference;
    placed = true;
}

void RectTransform::EnsureLayout() const
{
    const Transform* p = GetTransform()->Parent();
    const RectTransform* pr = nullptr;
    // The cached parent is used only while it matches the Transform's present parent, since the
    // cache is refreshed in UpdateLayout, which runs after this.
    if (p) pr = (p == seenParent && parentRect) ? parentRect.Get() : p->GetGameObject()->GetComponent<RectTransform>();
    if (pr)
        pr->EnsureLayout();
    else if (Canvas* canvas = CanvasPart(); canvas && canvas->IsRoot())
        canvas->FitToScreen();
    UpdateLayout();
}

std::uint64_t RectTransform::LayoutStamp() const
{
    EnsureLayout();
    return stamp;
}

void RectTransform::FitAsRoot(Vector2 size, Vector2 position)
{
    const Vector2 half{0.5f, 0.5f};
    const bool same =
        sizeDelta.x == size.x && sizeDelta.y == size.y && anchorMin == half && anchorMax == half && pivot == half;
    // Only the frame's size, anchors and pivot affect the rectangle, so a new position alone
    // leaves the stamp as it is. Nothing is recomputed here; that waits for the next UpdateLayout.
    if (!same) {
        anchorMin = anchorMax = pivot = half;
        sizeDelta = size;
        layoutDirty = true;
    }
    anchoredPosition = position;
}

// Updates this element alone, so callers must have run EnsureLayout before changing a field.
// Children notice the new stamp at their own next update.
void RectTransform::Changed()
{
    layoutDirty = true;
    UpdateLayout();
}

void RectTransform::SetAnchorMin(Vector2 value)
{
    EnsureLayout();
    anchorMin = value;
    Changed();
}

void RectTransform::SetAnchorMax(Vector2 value)
{
    EnsureLayout();
    // The size delta is kept, so moving an anchor resizes the element: in a parent 200 wide, going
    // from 0.5 to 1 with the other anchor at 0.5 turns a width of 100 into 200.
    anchorMax = value;
    Changed();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    EnsureLayout();
    anchorMin = min;
    anchorMax = max;
    Changed();
}

void RectTransform::SetPivot(Vector2 value)
{
    EnsureLayout();
    // The anchored position is kept, so the rectangle shifts around it: at width 100, pivot 0.5 to
    // 0 changes local x from -50..50 to 0..100.
    pivot = value;
    Changed();
}

void RectTransform::SetSizeDelta(Vector2 value)
{
    EnsureLayout();
    sizeDelta = value;
    Changed();
}

Vector2 RectTransform::AnchoredPosition() const
{
    EnsureLayout();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 value)
{
    // Takes in any pending outside move first; otherwise UpdateLayout would find it afterwards and
    // overwrite the value set here. The rectangle does not depend on the position, so the layout
    // is not marked dirty.
    EnsureLayout();
    anchoredPosition = value;
    UpdateLayout();
}

Vector2 RectTransform::OffsetMin() const
{
    EnsureLayout();
    // The anchors' span cancels out of the corner's offset, leaving only the size delta's share:
    // position 10, size delta 100 and pivot 0.5 give -40 here and 60 for OffsetMax.
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::OffsetMax() const
{
    EnsureLayout();
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}

void RectTransform::SetOffsetMin(Vector2 value)
{
    // Reading the opposite offset first both settles the layout and holds that corner still. From
    // offsets -40 and 60, a new minimum of 0 gives size delta 60 and position 30, so the maximum
    // stays 60.
    const Vector2 max = OffsetMax();
    sizeDelta = max - value;
    anchoredPosition = value + Vector2::Scale(sizeDelta, pivot);
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 value)
{
    const Vector2 min = OffsetMin();
    sizeDelta = value - min;
    anchoredPosition = min + Vector2::Scale(sizeDelta, pivot);
    Changed();
}

void RectTransform::SetStretch(Vector2 anchorMinValue, Vector2 anchorMaxValue, Vector2 offsetMinValue,
                               Vector2 offsetMaxValue)
{
    EnsureLayout();
    anchorMin = anchorMinValue;
    anchorMax = anchorMaxValue;
    sizeDelta = offsetMaxValue - offsetMinValue;
    // Uses the size delta just set: offsets 10 and -10 give -20, and with pivot 0.5 the position
    // is 0.
    anchoredPosition = offsetMinValue + Vector2::Scale(sizeDelta, pivot);
    Changed();
}

UiRect RectTransform::Rect() const
{
    EnsureLayout();
    return rect;
}

Vector2 RectTransform::AnchorReference() const
{
    EnsureLayout();
    return reference;
}

std::array<Vector3, 4> RectTransform::WorldCorners() const
{
    EnsureLayout();
    const Transform* t = GetTransform();
    return {t->TransformPoint({rect.XMin(), rect.YMin(), 0.0f}), t->TransformPoint({rect.XMin(), rect.YMax(), 0.0f}),
            t->TransformPoint({rect.XMax(), rect.YMax(), 0.0f}), t->TransformPoint({rect.XMax(), rect.YMin(), 0.0f})};
}

UiRect RectTransform::ScreenRect() const
{
    const auto corners = WorldCorners();
    Vector2 lo{corners[0].x, corners[0].y};
    Vector2 hi = lo;
    for (const Vector3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return UiRect::FromMinMax(lo, hi);
}

const std::vector<RectTransform*>& RectTransform::ChildRects() const
{
    // The cached list holds raw pointers, so it is checked against the live children on every
    // call. A later call may rebuild the returned vector in place.
    const std::vector<Transform*>& children = GetTransform()->Children();
    bool valid = children.size() == seenChildren.size();
    for (std::size_t i = 0; valid && i < children.size(); ++i) {
        if (children[i] != seenChildren[i])
            valid = false;
        else if (childRectRefs[i] == nullptr) // gone, or never had one: it may have one now
            valid = !childHadRect[i] && children[i]->GetGameObject()->GetComponent<RectTransform>() == nullptr;
    }
    if (!valid) {
        seenChildren.assign(children.begin(), children.end());
        childRectRefs.clear();
        childHadRect.clear();
        childRects.clear();
        for (const Transform* child : children) {
            RectTransform* rt = child->GetGameObject()->GetComponent<RectTransform>();
            // Plain children get an empty entry too, which keeps the indexes in step with
            // seenChildren for the check above.
            childRectRefs.emplace_back(rt);
            childHadRect.push_back(rt != nullptr);
            if (rt) childRects.push_back(rt);
        }
    }
    return childRects;
}

const RectTransform::Parts& RectTransform::CurrentParts() const
{
    GameObject* go = GetGameObject();
    const std::size_t count = go->Components().size();
    // An empty reference that was once filled means its component is gone, which catches a swap
    // that leaves the count unchanged. The initial count of -1 forces the first lookup.
    const bool lost = (parts.hadGraphic && !parts.graphic) || (parts.hadGroup && !parts.group) ||
                      (parts.hadMask && !parts.mask) || (parts.hadCanvas && !parts.canvas);
    if (count != parts.componentCount || lost) {
        parts.graphic = go->GetComponent<Graphic>();
        parts.group = go->GetComponent<CanvasGroup>();
        parts.mask = go->GetComponent<RectMask>();
        parts.canvas = go->GetComponent<Canvas>();
        parts.hadGraphic = static_cast<bool>(parts.graphic);
        parts.hadGroup = static_cast<bool>(parts.group);
        parts.hadMask = static_cast<bool>(parts.mask);
        parts.hadCanvas = static_cast<bool>(parts.canvas);
        parts.componentCount = count;
    }
    return parts;
}

Graphic* RectTransform::GraphicPart() const { return CurrentParts().graphic.Get(); }
CanvasGroup* RectTransform::GroupPart() const { return CurrentParts().group.Get(); }
RectMask* RectTransform::MaskPart() const { return CurrentParts().mask.Get(); }
Canvas* RectTransform::CanvasPart() const { return CurrentParts().canvas.Get(); }

} // namespace engine

#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;

/// The rectangle of a UI element, placed inside its parent's rectangle by anchors (fractions of the
/// parent), a pivot (a fraction of its own size), a size delta and an anchored position (the pivot's
/// offset from the anchors' reference point). It sits next to the object's Transform and writes the
/// Transform's local x and y, so rotation, scale and tweens of the Transform act on UI as on anything
/// else; a Transform moved from outside moves the anchored position with it.
///
/// Under a screen-space canvas, world space is screen pixels (origin bottom left).
class RectTransform final : public Component {
public:
    RectTransform() { laysOut = true; }
    const char* TypeName() const override { return "RectTransform"; }

    /// A new active object with a RectTransform under `parent` (at the scene root without one). Its
    /// anchors, pivot and size are the defaults: centred, 100 x 100.
    static RectTransform* Create(const std::string& name, RectTransform* parent = nullptr);
    /// The object's RectTransform, added when missing.
    static RectTransform* Ensure(GameObject* go);

    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 value);
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 value);
    /// The size beyond the anchors' span (the whole size when the anchors meet).
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 value);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    /// The lower-left corner's offset from the lower-left anchor.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 value);
    /// The upper-right corner's offset from the upper-right anchor.
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 value);
    /// Stretched over the parent between the anchors, with the given offsets.
    void SetStretch(Vector2 anchorMinValue, Vector2 anchorMaxValue, Vector2 offsetMinValue = {},
                    Vector2 offsetMaxValue = {});

    /// The rectangle in local space, the pivot at the origin.
    UiRect Rect() const;
    /// The anchors' reference point in the parent's local space (where the anchored position is measured from).
    Vector2 AnchorReference() const;
    /// Bottom left, top left, top right, bottom right, in world space.
    std::array<Vector3, 4> WorldCorners() const;
    /// The screen-aligned bounds of the world corners (pixels under a screen-space canvas).
    UiRect ScreenRect() const;

    /// Brings the rectangle and the Transform's position up to date with the parent, which must be up to
    /// date itself (the UI layout walks top-down). Cheap when nothing changed.
    void UpdateLayout() const;
    /// Brings this element and its ancestors up to date (for questions asked between two layouts).
    void EnsureLayout() const;
    /// Changes every time the rectangle is recomputed (graphics rebuild their geometry on a change).
    std::uint64_t LayoutStamp() const;

    /// The RectTransforms of the direct children, in order (children without one are left out);
    /// looked up again only when the children change.
    const std::vector<RectTransform*>& ChildRects() const;

    /// The UI components on the same object, looked up once and again when components come or go.
    Graphic* GraphicPart() const;
    CanvasGroup* GroupPart() const;
    RectMask* MaskPart() const;
    Canvas* CanvasPart() const;

protected:
    void Awake() override;

private:
    friend class Canvas;
    /// A root canvas's frame: centred on `position`, `size` across, set without the usual checks.
    void FitAsRoot(Vector2 size, Vector2 position);

    struct Parts {
        Ref<Graphic> graphic;
        Ref<CanvasGroup> group;
        Ref<RectMask> mask;
        Ref<Canvas> canvas;
        bool hadGraphic = false, hadGroup = false, hadMask = false, hadCanvas = false;
        std::size_t componentCount = static_cast<std::size_t>(-1);
    };
    const Parts& CurrentParts() const;
    void Changed();

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    mutable Vector2 anchoredPosition{};

    // Layout cache.
    mutable bool layoutDirty = true;
    mutable bool placed = false; // the Transform's position has been written once
    mutable const Transform* seenParent = nullptr;
    mutable Ref<RectTransform> parentRect;
    mutable std::uint64_t parentStampSeen = 0;
    mutable std::uint64_t stamp = 0;
    mutable UiRect rect;
    mutable Vector2 reference;
    mutable Vector2 writtenPosition;  // the Transform's local x, y as we last left them
    mutable Vector2 writtenReference; // the reference point they were measured from
    mutable Parts parts;
    mutable std::vector<const Transform*> seenChildren;
    mutable std::vector<Ref<RectTransform>> childRectRefs; // one per child, empty for plain ones
    mutable std::vector<bool> childHadRect;
    mutable std::vector<RectTransform*> childRects;
};

} // namespace engine

#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class CanvasScaler;
class RectTransform;
class Transform;

/// The root of a screen-space UI: its rectangle covers the screen at the scale factor of the
/// CanvasScaler on the same object (1 without one), so world space under it is screen pixels.
/// Canvases draw over the 3D scene in ascending sort order (equal orders: the one enabled first
/// below); a canvas below another canvas is laid out and drawn as part of that one.
class Canvas final : public Component {
public:
    const char* TypeName() const override { return "Canvas"; }

    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int value) { sortOrder = value; }
    /// UI units to screen pixels.
    float ScaleFactor() const;
    /// No canvas above it in the hierarchy.
    bool IsRoot() const;
    /// The top-most canvas among the object's ancestors (itself included), or none.
    static Canvas* RootOf(const Transform* transform);

    RectTransform* GetRectTransform() const;
    /// Fits the rectangle to the screen (the layout does it every frame).
    void FitToScreen();
    /// Tells the order canvases were enabled in (for equal sort orders).
    std::uint64_t EnableSequence() const { return enableSequence; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The components next to it, looked up again only when components come or go (every
    /// question about layout reaches the canvas).
    void RefreshParts() const;

    int sortOrder = 0;
    std::uint64_t enableSequence = 0;
    mutable std::size_t seenComponents = static_cast<std::size_t>(-1);
    mutable Ref<RectTransform> rectTransform;
    mutable Ref<CanvasScaler> scaler;
    mutable bool hadScaler = false;
    int fittedWidth = 0;
    int fittedHeight = 0;
    float fittedScale = 0.0f;
};

} // namespace engine

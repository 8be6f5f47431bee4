#pragma once
#include "engine/math/Vector.h"

namespace engine {

class Camera;
class RectTransform;

/// Conversions between the screen, world space and UI rectangles. Under a screen-space canvas,
/// world space is screen pixels, so a UI element whose world position is a screen point sits
/// under that point.
class UiSpace {
public:
    /// Whether the screen point lies inside the rectangle as it is placed, turned and scaled.
    static bool Contains(const RectTransform* rect, Vector2 screenPoint);
    /// The screen point in the rectangle's local space (its pivot at the origin), found where the
    /// point's line of sight meets the rectangle's plane; false when the plane is seen edge-on.
    static bool ScreenToLocal(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint);
    /// The anchored position that puts the element's pivot under the screen point (in its
    /// parent's rectangle).
    static Vector2 ScreenToAnchoredPosition(const RectTransform* element, Vector2 screenPoint);
    /// The anchored position that puts the element's pivot over a world point as the camera sees
    /// it; false (and the position unchanged) when the point is behind the camera.
    static bool WorldToAnchoredPosition(const Camera& camera, Vector3 worldPoint, const RectTransform* element,
                                        Vector2& anchoredPosition);
};

} // namespace engine

/*
 * Converts points between the screen, a rectangle's local space and anchored positions. The
 * conversions build on one another: a world point is projected to the screen, the screen point is
 * brought into the parent's local space, and the anchor reference is subtracted there. A
 * conversion that has no answer leaves the caller's output untouched.
 */
#include "engine/ui/UiSpace.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Positive when `p` lies to the left of the line from `a` to `b`, negative to the right, and 0 on
// it; z is ignored.
float Cross(Vector3 a, Vector3 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

} // namespace

bool UiSpace::Contains(const RectTransform* rect, Vector2 screenPoint)
{
    if (!rect) return false;
    const auto c = rect->WorldCorners();
    // A quad scaled to nothing (a popup at scale 0) covers no point.
    float twiceArea = 0.0f;
    // The shoelace sum gives twice the signed area: corners (0,0), (0,10), (10,10), (10,0) give
    // -200, which means clockwise.
    for (int i = 0; i < 4; ++i) {
        const Vector3 a = c[static_cast<std::size_t>(i)], b = c[static_cast<std::size_t>((i + 1) % 4)];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(twiceArea) < 1e-6f) return false;
    // Mirroring or turning an element over reverses its corner order; multiplying by the sign lets
    // one test serve both. Points exactly on an edge count as inside.
    const float winding = twiceArea > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i)
        if (Cross(c[static_cast<std::size_t>(i)], c[static_cast<std::size_t>((i + 1) % 4)], screenPoint) * winding <
            0.0f)
            return false;
    return true;
}

bool UiSpace::ScreenToLocal(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint)
{
    if (!rect) return false;
    // The transform read below depends on the layout, so that has to be current first.
    rect->EnsureLayout();
    const Transform* t = rect->GetTransform();
    const Vector3 origin = t->Position();
    const Vector3 normal = t->TransformDirection(Vector3::Forward());
    // The line of sight of a screen-space canvas runs along +Z through the pixel.
    const Vector3 from{screenPoint.x, screenPoint.y, 0.0f};
    const float facing = normal.z;
    if (std::fabs(facing) < 1e-6f) return false;
    // Since the sight line is +Z, its dot product with the normal is just `normal.z`. A plane
    // facing +Z at z = 5 gives 5 / 1 = 5.
    const float distance = Vector3::Dot(origin - from, normal) / facing;
    const Vector3 local = t->InverseTransformPoint(from + Vector3::Forward() * distance);
    localPoint = {local.x, local.y};
    return true;
}

Vector2 UiSpace::ScreenToAnchoredPosition(const RectTransform* element, Vector2 screenPoint)
{
    const Transform* parent = element->GetTransform()->Parent();
    const RectTransform* parentRect = parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
    Vector2 local = screenPoint;
    if (parentRect) {
        // With the parent seen edge-on there is no answer, so the element keeps its present
        // position.
        if (!ScreenToLocal(parentRect, screenPoint, local)) return element->AnchoredPosition();
    } else if (parent) {
        const Vector3 p = parent->InverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
        local = {p.x, p.y};
    }
    return local - element->AnchorReference();
}

bool UiSpace::WorldToAnchoredPosition(const Camera& camera, Vector3 worldPoint, const RectTransform* element,
                                      Vector2& anchoredPosition)
{
    const Vector3 screen = camera.WorldToScreenPoint(worldPoint);
    // Points in the camera's own plane are refused along with those behind it.
    if (screen.z <= 0.0f) return false;
    anchoredPosition = ScreenToAnchoredPosition(element, {screen.x, screen.y});
    return true;
}

} // namespace engine

/*
 * Converts a wanted horizontal extent into the vertical value a camera takes, and writes the one
 * that matches its projection.
 */
#include "kit/camera/HorizontalView.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace Corvid {

float HorizontalView::OrthographicSize(float horizontalSize, float aspect)
{
    // 5 units at aspect 2 give 2.5; the test avoids dividing by zero.
    return aspect > 0.0f ? horizontalSize / aspect : horizontalSize;
}

float HorizontalView::FieldOfView(float horizontalFov, float aspect)
{
    if (aspect <= 0.0f) return horizontalFov;
    // The half-angle's tangent scales with aspect, the angle does not: 90 degrees at aspect 2
    // gives 1 / 2, so about 53.1.
    const float half = std::tan(horizontalFov * 0.5f * engine::Mathf::Deg2Rad);
    return 2.0f * std::atan(half / aspect) * engine::Mathf::Rad2Deg;
}

void HorizontalView::Apply(engine::Camera& camera, float horizontalSize, float horizontalFov)
{
    if (camera.Orthographic())
        camera.SetOrthographicSize(OrthographicSize(horizontalSize, camera.Aspect()));
    else
        camera.SetFieldOfView(FieldOfView(horizontalFov, camera.Aspect()));
}

} // namespace Corvid

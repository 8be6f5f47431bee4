/*
 * Refits the camera on the same object to a fixed horizontal extent each time Apply runs, through
 * HorizontalView. A perspective camera with no positive angle set first has its own captured into
 * the field, which later calls reuse.
 */
#include "kit/camera/CameraExtra.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "kit/camera/HorizontalView.h"

namespace Corvid {

void CameraExtra::Apply()
{
    engine::Camera* camera = GetGameObject()->GetComponent<engine::Camera>();
    if (!camera) return;
    // Must come before HorizontalView overwrites the vertical angle; a fresh capture at another
    // aspect would change the width.
    if (!camera->Orthographic() && horizontalFOV <= 0.0f) {
        // The view as it was set up: its vertical field of view at the present aspect.
        const float half = std::tan(camera->FieldOfView() * 0.5f * engine::Mathf::Deg2Rad) * camera->Aspect();
        // 60 degrees vertical at 16:9 gives about 91.5 across.
        horizontalFOV = 2.0f * std::atan(half) * engine::Mathf::Rad2Deg;
    }
    HorizontalView::Apply(*camera, horizontalSize, horizontalFOV);
}

REFLECT_TYPE(CameraExtra, engine::Component)
{
    type.Field("horizontalSize", &CameraExtra::horizontalSize)
        .Field("horizontalFOV", &CameraExtra::horizontalFOV)
        .Method("Apply", &CameraExtra::Apply);
}

} // namespace Corvid

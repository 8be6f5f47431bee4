/*
 * Refits the camera on the same object from two stored extents each time Apply runs, leaving
 * HorizontalView to pick the one that suits the projection. Without a camera, Apply does nothing.
 */
#include "kit/camera/CameraMaintainer.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "kit/camera/HorizontalView.h"

namespace Corvid {

void CameraMaintainer::Apply()
{
    if (engine::Camera* camera = GetGameObject()->GetComponent<engine::Camera>())
        HorizontalView::Apply(*camera, horizontalSize, horizontalFOV);
}

REFLECT_TYPE(CameraMaintainer, engine::Component)
{
    type.Field("horizontalSize", &CameraMaintainer::horizontalSize)
        .Field("horizontalFOV", &CameraMaintainer::horizontalFOV)
        .Method("Apply", &CameraMaintainer::Apply);
}

} // namespace Corvid

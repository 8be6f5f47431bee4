#pragma once

namespace engine {
class Camera;
}

namespace Corvid {

/// Keeping a camera's horizontal extent across aspect ratios: the vertical values that give it.
class HorizontalView {
public:
    /// Orthographic half-height that shows `horizontalSize` half-width: horizontalSize / aspect.
    static float OrthographicSize(float horizontalSize, float aspect);
    /// Vertical field of view (degrees) that shows `horizontalFov` degrees across:
    /// 2·atan(tan(horizontalFov / 2) / aspect).
    static float FieldOfView(float horizontalFov, float aspect);
    /// Sets the camera's orthographic size (orthographic camera) or field of view (perspective).
    static void Apply(engine::Camera& camera, float horizontalSize, float horizontalFov);
};

} // namespace Corvid

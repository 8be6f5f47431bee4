#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/Bounds.h"
#include "engine/render/RenderTexture.h"

namespace engine {

/// What a camera fills its image with before drawing: a colour, a vertical gradient (sky), only
/// the depth (draw over the cameras before it), or nothing.
enum class CameraClearFlags { SolidColor, SkyGradient, DepthOnly, Nothing };

/// A perspective or orthographic camera looking down its transform's +Z. Renders into its target texture, or to
/// the screen when it has none; cameras render in ascending Depth (ties: creation order).
///
/// Screen points are pixels of the target (origin bottom left); viewport points run 0..1 across
/// it. In both, z is the distance in front of the camera in world units.
class Camera final : public Component {
public:
    const char* TypeName() const override { return "Camera"; }

    /// The first enabled camera tagged "MainCamera", else the first enabled camera; none when
    /// there is no enabled camera.
    static Camera* Main();
    /// Enabled cameras in render order.
    static std::vector<Camera*> AllCameras();

    float FieldOfView() const { return fieldOfView; } // vertical, degrees
    void SetFieldOfView(float degrees);
    /// An orthographic camera sees a box: OrthographicSize is half its height in world units, the
    /// width follows the aspect.
    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value);
    float NearClipPlane() const { return nearClip; }
    void SetNearClipPlane(float value);
    float FarClipPlane() const { return farClip; }
    void SetFarClipPlane(float value);
    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }
    CameraClearFlags ClearFlags() const { return clearFlags; }
    void SetClearFlags(CameraClearFlags value) { clearFlags = value; }
    Color ClearColor() const { return clearColor; }
    void SetClearColor(Color value) { clearColor = value; }
    Color SkyTopColor() const { return skyTop; }
    void SetSkyTopColor(Color value) { skyTop = value; }
    Color SkyBottomColor() const { return skyBottom; }
    void SetSkyBottomColor(Color value) { skyBottom = value; }
    /// Clears with a gradient from the bottom colour to the top colour.
    void SetSkyGradient(Color top, Color bottom);
    /// Layers drawn (bit n for layer n); all by default.
    unsigned CullingMask() const { return cullingMask; }
    void SetCullingMask(unsigned value) { cullingMask = value; }

    const RenderTexturePtr& TargetTexture() const { return targetTexture; }
    void SetTargetTexture(RenderTexturePtr value) { targetTexture = std::move(value); }

    /// Size of the image the camera draws: its target texture's, else the screen's.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    /// World to camera space (no scale: a scaled camera object sees the same).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
    /// Whether a box touches the camera's view volume.
    bool CanSee(const Bounds& bounds) const;
    /// Whether the camera draws objects of that layer.
    bool DrawsLayer(int layer) const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    /// From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    /// Draws this camera now into its target, with the after-render hooks. False, with an error in
    /// the log, when there is no graphics back end (headless).
    bool Render();

    void OnEnable() override;
    void OnDestroy() override;

private:
    float fieldOfView = 60.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    Color skyTop{0.35f, 0.60f, 0.95f, 1.0f};
    Color skyBottom{0.85f, 0.93f, 1.0f, 1.0f};
    unsigned cullingMask = ~0u;
    RenderTexturePtr targetTexture;
};

} // namespace engine

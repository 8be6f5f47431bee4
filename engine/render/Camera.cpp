/*
 * Holds the camera's view settings and converts points between world, viewport and screen space.
 * Conversions go through viewport space: screen points are scaled by the target's pixel size, then
 * the projection settings and the transform lead to the world or back. Matrices are computed
 * afresh on each call, so changes to the transform, target or lens show at once. The camera
 * registers with the render system when enabled and leaves it when destroyed.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::Main()
{
    const std::vector<Camera*> cameras = AllCameras();
    for (Camera* c : cameras)
        if (c->GetGameObject()->CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::AllCameras()
{
    RenderSystem* system = RenderSystem::Existing();
    return system ? system->ActiveCameras() : std::vector<Camera*>{};
}

// Staying below 180 degrees keeps the tangent of the half angle finite and positive.
void Camera::SetFieldOfView(float degrees) { fieldOfView = Mathf::Clamp(degrees, 0.01f, 179.0f); }
void Camera::SetOrthographicSize(float value) { orthographicSize = std::max(value, 1e-4f); }
void Camera::SetNearClipPlane(float value) { nearClip = std::max(value, 1e-4f); }
// Stored as given; ProjectionMatrix raises it when it does not lie beyond the near plane, so the
// two setters can be called in either order.
void Camera::SetFarClipPlane(float value) { farClip = value; }

void Camera::SetSkyGradient(Color top, Color bottom)
{
    skyTop = top;
    skyBottom = bottom;
    // Switches the clear mode too, which the separate sky colour setters do not.
    clearFlags = CameraClearFlags::SkyGradient;
}

int Camera::PixelWidth() const { return targetTexture ? targetTexture->Width() : Screen::Width(); }
int Camera::PixelHeight() const { return targetTexture ? targetTexture->Height() : Screen::Height(); }
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Matrix4x4 Camera::CameraToWorldMatrix() const
{
    const Transform* t = GetTransform();
    // Scale is left at one so that view-space z stays a distance in world units.
    return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One());
}

Matrix4x4 Camera::WorldToCameraMatrix() const { return CameraToWorldMatrix().Inverse(); }

Matrix4x4 Camera::ProjectionMatrix() const
{
    // A far plane at or before the near one would make a degenerate matrix.
    const float farPlane = std::max(farClip, nearClip + 1e-3f);
    if (orthographic) {
        const float halfWidth = orthographicSize * Aspect();
        return Matrix4x4::Orthographic(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClip, farPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClip, farPlane);
}

bool Camera::CanSee(const Bounds& bounds) const { return Frustum(ViewProjectionMatrix()).Intersects(bounds); }

// The range test must come first, as shifting by a negative count or by 32 is undefined. A mask of
// 5 draws layers 0 and 2.
bool Camera::DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix().Multiply({view.x, view.y, view.z, 1.0f});
    // A point in the camera's own plane has w near 0 in perspective; the tiny substitute avoids
    // dividing by zero.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Maps -1..1 to 0..1: clip x 2 with w 4 gives 0.75. The z returned is the view distance, not
    // the projected depth, so ViewportToWorldPoint can undo the conversion.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    // Half the view's height at that distance: fixed for an orthographic camera.
    const float z = viewport.z;
    const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * z;
    // The viewport centre maps to 0. With orthographic size 5 and aspect 2, viewport (1, 0.5)
    // lands at x 10, y 0.
    const Vector3 view((viewport.x * 2.0f - 1.0f) * halfHeight * Aspect(), (viewport.y * 2.0f - 1.0f) * halfHeight, z);
    return CameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const
{
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const
{
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const
{
    // The z passed in is ignored; the ray starts on the near plane.
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClip});
    if (orthographic) return Ray(onNear, GetTransform()->Forward());
    // Perspective rays spread from the camera's position. The near distance is kept above 0, so
    // this difference has a direction to normalise.
    return Ray(onNear, onNear - GetTransform()->Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

bool Camera::Render()
{
    RenderSystem* system = RenderSystem::Current();
    return system && system->RenderCamera(*this);
}

void Camera::OnEnable()
{
    // The system receives a raw pointer, which OnDestroy withdraws before the camera is gone.
    if (RenderSystem* system = RenderSystem::Current()) system->AddCamera(this);
}

void Camera::OnDestroy()
{
    if (RenderSystem* system = RenderSystem::Existing()) system->RemoveCamera(this);
}

} // namespace engine

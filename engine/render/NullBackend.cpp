/*
 * Copies a camera's matrices, pose, lens and clear settings into a plain CameraView, and gives the
 * headless back end its two read-back calls, which both end in a logged error and false.
 */
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/RenderBackend.h"

namespace engine {

CameraView CameraView::Of(const Camera& camera)
{
    CameraView v;
    v.view = camera.WorldToCameraMatrix();
    v.projection = camera.ProjectionMatrix();
    v.position = camera.GetTransform()->Position();
    v.forward = camera.GetTransform()->Forward();
    v.fieldOfView = camera.FieldOfView();
    v.aspect = camera.Aspect();
    v.nearClip = camera.NearClipPlane();
    v.farClip = camera.FarClipPlane();
    v.clearFlags = camera.ClearFlags();
    v.clearColor = camera.ClearColor();
    v.skyTop = camera.SkyTopColor();
    v.skyBottom = camera.SkyBottomColor();
    return v;
}

bool NullBackend::ReadPixels(const RenderTexture*, std::vector<std::uint8_t>& rgb)
{
    // Emptied before failing, so pixels left from an earlier capture can't pass for this one.
    rgb.clear();
    Log::Error("Render: nothing to capture, the game runs headless (no graphics back end)");
    return false;
}

bool NullBackend::ReadScreen(std::vector<std::uint8_t>& rgb, int& width, int& height)
{
    // Zero size matches the emptied buffer.
    width = height = 0;
    return ReadPixels(nullptr, rgb);
}

} // namespace engine

/*
 * Passes capture and off-camera drawing on to the render system or its graphics back end. A
 * screenshot is only requested here, while RenderCameras draws at once by pointing each camera at
 * the target in turn. Blits go through an existing render system and fall back to the back end
 * without one.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

bool ScreenCapture::CaptureScreenshot(const std::string& path)
{
    RenderSystem* system = RenderSystem::Current();
    return system && system->RequestScreenshot(path);
}

bool ScreenCapture::RenderCameras(const RenderTexturePtr& target)
{
    if (!RenderSystem::HasGraphics()) {
        Log::Error("Render: nothing to capture, the game runs headless (no graphics back end)");
        return false;
    }
    // Unlike the headless case, a missing target is refused without a log line.
    if (!target) return false;
    for (Camera* camera : Camera::AllCameras()) {
        // Kept before the switch, because SetTargetTexture replaces it and the camera must get it
        // back after rendering.
        const RenderTexturePtr own = camera->TargetTexture();
        camera->SetTargetTexture(target);
        camera->Render();
        camera->SetTargetTexture(own);
    }
    return true;
}

bool Graphics::Blit(const RenderTexture& source, RenderTexture* destination)
{
    if (RenderSystem* system = RenderSystem::Existing()) return system->Blit(source, destination);
    return RenderSystem::Backend().Blit(source, destination);
}

bool Graphics::Blit(const RenderTexture& source, RenderTexture* destination, const Material& material, int pass)
{
    if (RenderSystem* system = RenderSystem::Existing()) return system->Blit(source, destination, material, pass);
    return RenderSystem::Backend().BlitMaterial(source, destination, material, pass);
}

void Graphics::Clear(RenderTexture* target, Color color) { RenderSystem::Backend().Clear(target, color); }

void Graphics::DrawBatches(const std::vector<DrawBatch2D>& batches, RenderTexture* target)
{
    RenderSystem::Backend().DrawBatches(batches, target);
}

} // namespace engine

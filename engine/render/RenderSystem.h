#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Window.h"

namespace engine {

class Engine;
class Camera;
class Light;
class Renderer;

/// Rendering for one engine: the cameras, lights and renderers, visibility, and each frame's
/// drawing through the back end (the window's OpenGL, or none when headless).
///
/// Made on first use per engine (like the tweens). The window and its back end belong to the
/// process instead: they are chosen with UseWindow / UseHeadless and outlive engines. Headless is
/// the default. A frame with no cameras costs one pass over the renderers.
class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The current engine's system, made on first use; none (with an error) without an engine.
    static RenderSystem* Current();
    /// The current engine's system when it has been made, else none.
    static RenderSystem* Existing();

    /// Opens the game window with an OpenGL back end (or keeps the open one, applying the size and
    /// fullscreen options). False, with an error in the log, when no window can be opened (no
    /// display); the game stays headless then.
    static bool UseWindow(const WindowOptions& options = {});
    /// Closes the window, if any; frames are computed (visibility, the overlay list dropped) but
    /// not drawn.
    static void UseHeadless();
    static bool HasGraphics();
    static RenderBackend& Backend();
    static Window* OpenWindow();

    void AddRenderer(Renderer* renderer);
    void RemoveRenderer(Renderer* renderer);
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void AddLight(Light* light);
    void RemoveLight(Light* light);

    /// Enabled cameras in render order (depth, then the order they were first enabled).
    std::vector<Camera*> ActiveCameras() const;
    Light* MainLight() const;
    int RendererCount() const { return static_cast<int>(renderers.size()); }

    /// Draws one camera now into its target, then its object's after-render hooks.
    bool RenderCamera(Camera& camera);
    /// Copies an image (Graphics::Blit goes through here so the camera knows a hook passed it on).
    bool Blit(const RenderTexture& source, RenderTexture* destination);
    /// A PNG of the screen, written at the end of this frame's drawing.
    bool RequestScreenshot(const std::string& path);

    void BeginFrame() override;
    void Render() override;

private:
    void UpdateVisibility(const std::vector<Camera*>& cameras);
    LightView CurrentLight() const;
    DrawQueue CollectCasters(const Camera& camera) const;
    void DrawCamera(Camera& camera, const LightView& light, const DrawQueue& casters);
    void WriteScreenshots();

    std::uint64_t engineId;
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    /// Where a camera with after-render hooks draws first (its object's components then pass the
    /// image on to the camera's target).
    std::map<const Camera*, RenderTexturePtr> hookSources;
    std::vector<std::string> screenshots;
    // The camera whose hooks run now: its target, and whether a hook has passed the image on.
    const RenderTexture* hookTarget = nullptr;
    bool hookRunning = false;
    bool hookPassed = false;
};

} // namespace engine

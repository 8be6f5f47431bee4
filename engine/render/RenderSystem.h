#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

class Engine;
class Camera;
class Light;

/// What the last drawn frame cost.
struct FrameReport {
    int drawCalls = 0;
    long long triangles = 0;
    /// The share of the screen's size the 3D scene was drawn at.
    float renderScale = 1.0f;
    /// From the start of the frame until its drawing was done (waiting for the display left out
    /// while the render scale is automatic).
    double workSeconds = 0.0;
};

/// Rendering for one engine: the cameras, lights and renderers, visibility, and each frame's
/// drawing through the back end (the window's OpenGL, or none when headless).
///
/// Each frame computes every camera's view and frustum once, finds what each camera sees in one
/// pass over the renderers (which also decides visibility), draws one shadow map fitted to the
/// main view, and draws the cameras that show on the screen into an image at the render scale
/// (RenderScale), stretched over the screen before the UI goes on top at full size.
///
/// One per engine (like the tweens). The window and its back end belong to the process instead: they are chosen with
/// UseWindow / UseHeadless and outlive engines. Headless is the default. A frame with no cameras costs one pass over
/// the renderers.
class RenderSystem final : public EngineSystem {
public:
    static constexpr int Order = SystemOrder::Render;

    RenderSystem() = default;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The current engine's system; none (with an error) without an engine.
    static RenderSystem* Current();
    /// The current engine's system, or none without an engine (quietly: for teardown paths).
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
    /// The next pass looks at this renderer again: its bounds, layer or activity may have changed.
    void Retest(Renderer* renderer);
    /// Whether a pass left the renderer out since it was last answered.
    bool Unanswered(const Renderer& renderer) const { return renderer.unanswered || renderer.testedWalk != walks; }
    /// Answers a renderer that the last pass left out, against that pass's views.
    void AnswerNow(Renderer& renderer);
    /// Passes ask about this renderer from now on, with graphics or without.
    void Hear(Renderer& renderer);
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void AddLight(Light* light);
    void RemoveLight(Light* light);

    /// Enabled cameras in render order (depth, then the order they were first enabled).
    std::vector<Camera*> ActiveCameras() const;
    Light* MainLight() const;
    int RendererCount() const { return static_cast<int>(renderers.size() - rendererHoles); }
    const FrameReport& LastFrame() const { return lastFrame; }

    /// Draws one camera now into its target, then its object's after-render hooks.
    bool RenderCamera(Camera& camera);
    /// Copies an image (Graphics::Blit goes through here so the camera knows a hook passed it on).
    bool Blit(const RenderTexture& source, RenderTexture* destination);
    bool Blit(const RenderTexture& source, RenderTexture* destination, const Material& material, int pass);
    /// A PNG of the screen, written at the end of this frame's drawing.
    bool RequestScreenshot(const std::string& path);

    void BeginFrame() override;
    void Render() override;

private:
    /// One camera's share of a frame.
    struct CameraPass {
        Camera* camera = nullptr;
        CameraView view;
        Matrix4x4 viewProjection;
        unsigned layers = 0; // the camera's culling mask
        Frustum frustum;
        std::vector<Renderer*> visible;
    };

    void FillActiveCameras(std::vector<Camera*>& out) const;
    void PreparePasses();
    void UpdateVisibility();
    /// Whether `renderer` is seen now, its visibility updated; with `collect` it joins the lists of
    /// the passes that see it.
    bool TestRenderer(Renderer& renderer, bool collect);

    /// With one camera: whether the answer of the renderer's last full test still holds for the
    /// current view (its bounds and layer unchanged).
    bool MarginHolds(const Renderer& renderer, const Bounds& bounds);
    LightView CurrentLight() const;
    /// Draws the shadow map fitted to `pass` (at `scale` of the full map size) when the light casts
    /// shadows, and answers the light with the map.
    LightView DrawShadows(const CameraPass& pass, float scale, DrawQueue& casters);
    /// A component that takes its camera's image after rendering (its OnRenderImage is not the
    /// default, as far as is known yet).
    static bool IsRenderHook(const Component& component);
    static bool TakesImages(const Camera& camera);
    /// Draws a pass into `target`, or into `screen` when the camera has no target of its own.
    void DrawPass(CameraPass& pass, const LightView& light, RenderTexture* screen, DrawQueue& items);
    RenderTexture* SceneTarget(float scale);
    /// While no camera draws onto the screen (a boot screen), gets the first scene's frame ready,
    /// after the frame is shown. Once: the scene's image at the current scale, cleared by a black
    /// sky and copied onto the screen; one more image of that size for a camera's image hooks; the
    /// overlay's textures warmed; one caster drawn into the shadow map at that scale. Then, a share
    /// each frame, the draw states the last launch used. Their storage and the driver's code are
    /// ready before a scene first shows. Not on the first such frame, which goes out at once.
    void PrepareForScene(float scale);
    /// Has the back end warm the draw states of the renderers registered since the last call, as
    /// `camera` would draw them: a level's pieces and traffic are made long before they show.
    void WarmNewRenderers(const Camera& camera, const LightView& light);
    void WriteScreenshots();

    /// Empties the list of renderers to look at again (a pass that looks at everything, or none).
    void ForgetRetests();
    /// The registered renderers in the order they came, gaps closed; for a caller that does not walk
    /// the list (`walked` false: a pass without graphics) they are closed only once they are half of it.
    const std::vector<Renderer*>& Renderers(bool walked = true);

    std::vector<Renderer*> renderers; // a removed one leaves a gap until the next pass
    std::size_t rendererHoles = 0;
    // Looked at again by the next pass: renderers that reported a change, and every frame the
    // ones whose bounds follow more than their object.
    std::vector<Renderer*> retest;
    std::vector<Renderer*> polled;
    // What a pass asks about without graphics (everything is, with graphics): renderers a component
    // of their object hears, or whose answer was read; in registry order.
    std::vector<Renderer*> heard;
    /// Passes that looked at every renderer asked about.
    std::uint64_t walks = 0;
    /// The renderers before this place in the list have had their draw states warmed.
    std::size_t warmedRenderers = 0;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    // Kept from frame to frame so that drawing allocates nothing once the scene has settled.
    std::vector<Camera*> activeCameras;
    std::vector<CameraPass> passes;
    /// Changes whenever a pass's view or layers do: what a renderer was tested against.
    std::uint64_t viewsStamp = 1;
    /// The views stamp and held mesh edits every renderer was last looked at with.
    std::uint64_t walkedViews = 0;
    std::uint64_t walkedMeshEdits = 0;
    /// The recent views of a lone camera, one per views stamp in order, and how far each one's
    /// planes are from the current view (worked out when first asked in a frame).
    struct PastView {
        std::uint64_t stamp = 0;
        Frustum frustum;
        Vector3 eye;
        unsigned layers = 0;
        std::uint64_t comparedWith = 0;
        std::array<float, 6> turn{};
        std::array<float, 6> shift{};
    };
    std::deque<PastView> pastViews; // oldest first; the oldest goes as a new one comes
    std::vector<Renderer*> changed; // this pass's changes, in registry order
    std::vector<Ref<Renderer>> changedVisibility;
    std::vector<Ref<Component>> callbackTargets;
    std::vector<Ref<Component>> hooks;
    DrawQueue items;
    DrawQueue casters;
    /// Where the cameras that show on the screen draw, at the render scale (the window itself has
    /// no depth buffer).
    RenderTexturePtr sceneTarget;
    /// Frames drawn without a scene on the screen before the scene's image was prepared.
    int framesWithoutScene = 0;
    bool sceneTargetPrepared = false;
    bool remembered = true; // draw states of the last launch may be left to warm
    std::chrono::steady_clock::time_point frameStart;
    FrameReport lastFrame;
    /// Where a camera with after-render hooks draws first, and the image the hooks before the last
    /// one pass on into (the two take turns along a chain of more than two).
    struct HookImages {
        RenderTexturePtr source;
        RenderTexturePtr spare;
    };
    std::map<const Camera*, HookImages> hookImages;
    /// Made while a boot screen waits, for the first camera whose components take its image.
    RenderTexturePtr preparedImage;
    std::vector<std::string> screenshots;
    // The hook that runs now: where it passes its image, and whether it has.
    const RenderTexture* hookTarget = nullptr;
    bool hookRunning = false;
    bool hookPassed = false;
};

} // namespace engine

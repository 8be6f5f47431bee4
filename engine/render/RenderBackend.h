#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

/// A camera's pose and image as the back end needs them.
struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    Vector3 forward;
    float fieldOfView = 60.0f;
    float aspect = 1.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor;
    Color skyTop;
    Color skyBottom;

    static CameraView Of(const Camera& camera);
};

/// The shadow map keeps a ring this many texels wide at the far plane, so that a lookup past its
/// edge (clamped to the edge) reads as lit; the light's box maps onto the texels inside the ring.
constexpr int ShadowMapRing = 1;

/// The sun as the back end needs it (none: only the ambient light).
struct LightView {
    bool present = false;
    Vector3 direction{0, -1, 0};  // the way light travels
    Color color = Color::White(); // intensity included
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 0.0f;
    /// Set once this frame's shadow map is drawn: world to the map's clip space, and its size.
    bool shadowMap = false;
    Matrix4x4 shadowMatrix;
    int shadowMapSize = 0;
};

/// What the back end did since the stats were last reset (one frame).
struct DrawStats {
    int drawCalls = 0;
    long long triangles = 0;
};

/// Where frames go. The render system does cameras, bounds, visibility and the after-render hooks
/// the same way for every back end; a back end only draws.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// False for the headless back end: nothing is drawn and nothing can be read back.
    virtual bool HasGraphics() const = 0;
    /// Whether the screen has a depth buffer of its own, so that a scene at full size can draw
    /// straight onto it rather than into a target copied over it afterwards.
    virtual bool ScreenHasDepth() const { return false; }
    /// Fills the shadow map (`size` texels square) with the casters' depth as the light sees them.
    virtual void DrawShadowMap(const Matrix4x4& lightViewProjection, int size, const DrawQueue& casters) = 0;
    /// Draws one camera's items into `target` (none: the screen), sorted as they should draw
    /// (opaque near to far, then blended far to near); shadows from the map when `light` has one.
    virtual void DrawCamera(const CameraView& camera, RenderTexture* target, const DrawQueue& items,
                            const LightView& light) = 0;
    /// Has the driver build what the items' draw states need, with one tiny draw each into an
    /// image of its own, so that their first real draw does not stall a frame. States warmed
    /// before are skipped; no picture changes.
    virtual void Warm(const DrawQueue& items, const LightView& light) = 0;
    /// Warms, within about `budgetSeconds`, draw states the last launch used that are not warm yet;
    /// false once none are left.
    virtual bool WarmRemembered(double budgetSeconds) = 0;
    /// Screen-space triangles in pixels of `target` (none: the screen), in order.
    virtual void DrawBatches(const std::vector<DrawBatch2D>& batches, RenderTexture* target) = 0;
    virtual void Clear(RenderTexture* target, Color color) = 0;
    /// Copies `source` onto `destination` (none: the screen), stretched to fit.
    virtual bool Blit(const RenderTexture& source, RenderTexture* destination) = 0;
    /// Copies `source` onto `destination` through the passes of the material's custom shader, in
    /// order (or only `pass`, when not -1). False when nothing was drawn.
    virtual bool BlitMaterial(const RenderTexture& source, RenderTexture* destination, const Material& material,
                              int pass) = 0;
    /// 3 bytes a pixel, rows bottom first.
    virtual bool ReadPixels(const RenderTexture* target, std::vector<std::uint8_t>& rgb) = 0;
    virtual bool ReadScreen(std::vector<std::uint8_t>& rgb, int& width, int& height) = 0;
    /// Waits until everything asked of the GPU is drawn.
    virtual void Finish() = 0;
    /// Shows the finished frame.
    virtual void Present() = 0;

    const DrawStats& Stats() const { return stats; }
    void ResetStats() { stats = {}; }

protected:
    DrawStats stats;
};

/// Headless: draws nothing; reading back answers an error.
class NullBackend final : public RenderBackend {
public:
    bool HasGraphics() const override { return false; }
    void DrawShadowMap(const Matrix4x4&, int, const DrawQueue&) override {}
    void DrawCamera(const CameraView&, RenderTexture*, const DrawQueue&, const LightView&) override {}
    void Warm(const DrawQueue&, const LightView&) override {}
    bool WarmRemembered(double) override { return false; }
    void DrawBatches(const std::vector<DrawBatch2D>&, RenderTexture*) override {}
    void Clear(RenderTexture*, Color) override {}
    bool Blit(const RenderTexture&, RenderTexture*) override { return false; }
    bool BlitMaterial(const RenderTexture&, RenderTexture*, const Material&, int) override { return false; }
    bool ReadPixels(const RenderTexture* target, std::vector<std::uint8_t>& rgb) override;
    bool ReadScreen(std::vector<std::uint8_t>& rgb, int& width, int& height) override;
    void Finish() override {}
    void Present() override {}
};

} // namespace engine

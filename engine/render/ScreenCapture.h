#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

/// Grabbing what the game shows.
class ScreenCapture {
public:
    /// Saves a PNG of the screen as it stands at the end of this frame's drawing (the UI included).
    /// False, with an error in the log, when there is nothing to capture (headless); a file that
    /// cannot be written is logged when the frame ends.
    static bool CaptureScreenshot(const std::string& path);
    /// Renders every enabled camera, in render order, into `target` now, each as if it were its
    /// target (their own targets are restored after). False, with an error, when headless.
    static bool RenderCameras(const RenderTexturePtr& target);
};

/// Drawing outside the cameras: copies between targets, clears and screen-space triangles.
class Graphics {
public:
    /// Copies an image onto another (none: the screen), stretched to fit. An after-render hook that
    /// passes its image on uses this.
    static bool Blit(const RenderTexture& source, RenderTexture* destination);
    /// Copies an image through a material's custom passes (all of them in order, or only `pass`):
    /// the post effects of an after-render hook. Headless nothing is drawn (false).
    static bool Blit(const RenderTexture& source, RenderTexture* destination, const Material& material, int pass = -1);
    static void Clear(RenderTexture* target, Color color);
    /// Screen-space triangles in pixels of `target` (origin bottom left).
    static void DrawBatches(const std::vector<DrawBatch2D>& batches, RenderTexture* target);
};

} // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// An off-screen image cameras can render into: RGBA8 colour and an optional depth buffer (16 or 24
/// bits, 0 for none). The graphics back end makes its GPU side on first use; headless there is none.
class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    int DepthBits() const { return depthBits; }

    /// The whole image, 3 bytes a pixel (RGB), rows bottom first. False, with an error in the log,
    /// when there is nothing to read (headless: no graphics back end).
    bool ReadPixels(std::vector<std::uint8_t>& rgb) const;

    /// The back end's GPU objects for this target, made when first drawn into (a cache, hence
    /// settable on a const texture).
    const std::shared_ptr<void>& GpuData() const { return gpuData; }
    void SetGpuData(std::shared_ptr<void> data) const { gpuData = std::move(data); }

private:
    int width;
    int height;
    int depthBits;
    mutable std::shared_ptr<void> gpuData;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

} // namespace engine

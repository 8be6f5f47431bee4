#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

/// Renders one sprite, stretched over a fixed 500 × 310 image, into a PNG file (store art of an
/// icon or a car). A developer tool, called by hand.
class SpriteCapture {
public:
    static constexpr int Width = 500;
    static constexpr int Height = 310;

    /// Made on first use: the target (16-bit depth) and the image read back from it (RGB).
    static inline engine::RenderTexturePtr renderTexture;
    static inline std::vector<std::uint8_t> texture;

    /// Draws the sprite's region of its texture over the whole target, cleared to transparent
    /// white, and writes it as PNG to `path`, as the developer calling it gives it (a name that
    /// comes from data goes through CaptureFiles first). Any failure is logged ("Failed to capture
    /// image {0}") and thrown again as "Failed to capture image" with the original nested inside.
    static void Capture(const engine::Sprite& sprite, const std::string& path);
};

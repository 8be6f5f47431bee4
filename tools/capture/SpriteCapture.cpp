/*
 * Turns a sprite into one textured quad, draws it into an off-screen target, reads the pixels back
 * and saves them as a PNG. The steps depend on that order, since each consumes what the one before
 * left in the shared static target or pixel buffer. A failed read-back or write becomes an
 * exception, so one handler reports both.
 */
#include "tools/capture/SpriteCapture.h"

#include <exception>
#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ScreenCapture.h"
#include "engine/text/Format.h"

namespace {

/// Two triangles over the whole target showing the sprite's rectangle of its texture.
engine::DrawBatch2D SpriteQuad(const engine::Sprite& sprite)
{
    engine::Vector2 uvMin{0, 0};
    engine::Vector2 uvMax{1, 1};
    // Without a usable texture size the full 0 to 1 range stays, which also avoids dividing by
    // zero. With a 256-wide texture, rectMin.x 64 and size.x 128 give u from 0.25 to 0.75.
    if (sprite.texture && sprite.texture->width > 0 && sprite.texture->height > 0) {
        const engine::Vector2 size{static_cast<float>(sprite.texture->width),
                                   static_cast<float>(sprite.texture->height)};
        uvMin = {sprite.rectMin.x / size.x, sprite.rectMin.y / size.y};
        uvMax = {(sprite.rectMin.x + sprite.size.x) / size.x, (sprite.rectMin.y + sprite.size.y) / size.y};
    }
    const auto w = static_cast<float>(SpriteCapture::Width);
    const auto h = static_cast<float>(SpriteCapture::Height);
    const engine::Color white = engine::Color::White();
    const engine::Vertex2D bl{{0, 0}, uvMin, white};
    const engine::Vertex2D br{{w, 0}, {uvMax.x, uvMin.y}, white};
    const engine::Vertex2D tl{{0, h}, {uvMin.x, uvMax.y}, white};
    const engine::Vertex2D tr{{w, h}, uvMax, white};
    engine::DrawBatch2D batch;
    batch.texture = sprite.texture;
    // Both triangles share the bl–tr diagonal and wind the same way.
    batch.vertices = {bl, tl, tr, bl, tr, br};
    return batch;
}

} // namespace

void SpriteCapture::Capture(const engine::Sprite& sprite, const std::string& path)
{
    try {
        if (!renderTexture) renderTexture = std::make_shared<engine::RenderTexture>(Width, Height, 16);
        engine::Graphics::Clear(renderTexture.get(), engine::Color(1, 1, 1, 0));
        engine::Graphics::DrawBatches({SpriteQuad(sprite)}, renderTexture.get());
        if (!renderTexture->ReadPixels(texture)) throw std::runtime_error("the image could not be read back");
        // The 3 must match the buffer's bytes per pixel: 500 × 310 × 3 = 465,000.
        if (!engine::WritePng(path, texture.data(), Width, Height, 3)) throw std::runtime_error("cannot write " + path);
    } catch (const std::exception& failure) {
        engine::Log::Error(engine::Format("Failed to capture image {0}", failure.what()));
        std::throw_with_nested(std::runtime_error("Failed to capture image"));
    }
}

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An RGBA8 image in memory (rows bottom first, like the GPU's), uploaded by the render back end when
/// `version` changes. Made in code (generated sprites, glyph atlases) or by reading back a frame.
struct Texture {
    /// Fills a texture's pixels when they are first needed.
    using Painter = std::function<void(Texture&)>;

    std::string name;
    int width = 0;
    int height = 0;
    bool filterLinear = true;
    std::uint64_t version = 1; // bump after changing the pixels

    Texture() = default;
    Texture(std::string name, int width, int height)
        : name(std::move(name)), width(width), height(height),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0)
    {
    }
    /// A texture whose pixels `paint` fills (over transparent black) the first time anyone asks for
    /// them: a run that draws nothing never pays for generated images.
    Texture(std::string name, int width, int height, Painter paint)
        : name(std::move(name)), width(width), height(height), painter(std::move(paint))
    {
    }

    /// The pixels, width * height * 4 bytes; a painted texture is painted first.
    std::vector<std::uint8_t>& Pixels()
    {
        if (painter) Paint();
        return pixels;
    }
    const std::vector<std::uint8_t>& Pixels() const { return const_cast<Texture*>(this)->Pixels(); }
    /// The pixels are there (a painted texture has been asked for them).
    bool Painted() const { return !painter; }

private:
    void Paint()
    {
        // Painting on demand is no change: what the texture shows was fixed when it was made.
        Painter paint = std::move(painter);
        painter = nullptr;
        const std::uint64_t made = version;
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        paint(*this);
        version = made;
    }

    std::vector<std::uint8_t> pixels;
    Painter painter;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An RGBA8 image in memory (rows bottom first, like the GPU's), uploaded by the render back end when
/// `version` changes. Made in code (generated sprites, glyph atlases) or by reading back a frame.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4
    bool filterLinear = true;
    std::uint64_t version = 1; // bump after changing `pixels`

    Texture() = default;
    Texture(std::string name, int width, int height)
        : name(std::move(name)), width(width), height(height),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0)
    {
    }
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine

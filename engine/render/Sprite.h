#pragma once
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace engine {

/// A 2D image: a rectangle of a texture (in pixels), how many pixels make one world unit, and an
/// optional border (left, bottom, right, top in pixels) for nine-slice drawing. Sprites are made in
/// code (shapes, icons) and shared.
struct Sprite {
    std::string name;
    Vector2 size{1, 1}; // pixels
    float pixelsPerUnit = 100.0f;
    TexturePtr texture;    // none: a plain white image
    Vector2 rectMin{0, 0}; // pixels inside the texture
    Vector4 border{0, 0, 0, 0};
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine

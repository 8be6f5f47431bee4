#pragma once
#include <memory>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

/// A 2D image: a name, its size in pixels and how many pixels make one world unit. Sprites are made
/// in code (shapes, icons) and shared.
struct Sprite {
    std::string name;
    Vector2 size{1, 1};
    float pixelsPerUnit = 100.0f;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine

#pragma once
#include <vector>

#include "engine/render/AssetDescriptions.h"
#include "game/vehicles/EmojiType.h"

/// One kind of emoji with the pictures it may show.
struct Emoji {
    EmojiType type = EmojiType::Crash;
    std::vector<engine::SpriteShape> sprites;

    /// A uniformly chosen picture; none without pictures.
    engine::SpritePtr sprite() const;
};

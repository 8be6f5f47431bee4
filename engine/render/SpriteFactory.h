#pragma once
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

/// The expressions of the generated face icon.
enum class FaceKind { Happy, Grin, Surprised, Dizzy };

/// Sprites drawn in code: the game ships no image files. Shapes are white with soft (anti-aliased)
/// edges in the alpha channel, to be tinted by whoever draws them; the face has its own colours.
/// The same request answers the same shared sprite.
class SpriteFactory {
public:
    /// A rounded rectangle; its border (the corner radius) lets it stretch as a nine-slice.
    static SpritePtr RoundedRect(int width, int height, float radius);
    static SpritePtr Circle(int diameter);
    static SpritePtr Ring(int diameter, float thickness);
    /// A bar with round ends (a pill); the ends are its nine-slice border.
    static SpritePtr Bar(int width, int height);
    /// A round emoji-like face.
    static SpritePtr Face(FaceKind kind, int size = 128);
    /// A small plain white square (solid fills).
    static SpritePtr White();
    /// A round spot fading from the centre (particles).
    static SpritePtr SoftDot(int diameter = 32);
};

} // namespace engine

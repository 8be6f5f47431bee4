/*
 * Makes simple sprites in code instead of loading them, nearly all from signed distance formulas.
 * A maker first clamps its arguments, builds a key from the clamped values and asks the shared
 * cache; on a miss it wraps a texture in a sprite. Apart from the plain white one, textures carry
 * a painter that runs when their pixels are first asked for, turning distances into alpha and
 * blending colour over what is there. Sprites stay in the cache for the life of the process, so
 * equal requests share one object.
 */
#include "engine/render/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace engine {
namespace {

/// A signed distance in pixels from a pixel centre to a shape's edge: negative inside.
using Distance = std::function<float(Vector2)>;

// The edge is a ramp one pixel wide, centred on the outline: distance -0.5 or less gives 1, 0
// gives 0.5, and 0.5 or more gives 0. This is what smooths the shapes, so distances have to be in
// pixels.
float Coverage(float distance) { return Mathf::Clamp01(0.5f - distance); }

float Length(Vector2 v) { return v.Magnitude(); }

float RoundedBox(Vector2 p, Vector2 center, Vector2 half, float radius)
{
    // The absolute values fold the four corners into one, and q is measured from the centre of
    // that corner's circle. For a 10x10 box with radius 2, the middle gives q = (-3, -3) and a
    // distance of -5; the point (9.5, 9.5) gives q = (1.5, 1.5) and about 0.12, just outside the
    // rounding.
    const Vector2 q(std::fabs(p.x - center.x) - (half.x - radius), std::fabs(p.y - center.y) - (half.y - radius));
    return Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Disc(Vector2 p, Vector2 center, float radius) { return Length(p - center) - radius; }

float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth)
{
    const Vector2 ab = b - a;
    // Clamping t to the ends gives the line round caps. The floor on the divisor covers a and b
    // being equal: t is then 0 and the shape is a disc around a.
    const float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / std::max(ab.SqrMagnitude(), 1e-6f));
    return Length(p - (a + ab * t)) - halfWidth;
}

TexturePtr Blank(const std::string& name, int width, int height)
{
    auto t = std::make_shared<Texture>(name, std::max(1, width), std::max(1, height));
    return t;
}

/// A texture painted when its pixels are first asked for: a run without graphics never paints.
TexturePtr Painted(const std::string& name, int width, int height, Texture::Painter paint)
{
    // The painter runs after the maker has returned, so it must own what it uses: callers capture
    // by value, not by reference.
    return std::make_shared<Texture>(name, std::max(1, width), std::max(1, height), std::move(paint));
}

/// Paints a colour over the texture where the shape covers it (alpha blended, rows bottom first).
void Paint(Texture& t, const Distance& shape, Color color)
{
    std::uint8_t* pixels = t.Pixels().data();
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            // Samples at the pixel's centre, hence the half pixel; the colour's own alpha scales
            // the coverage.
            const float a = Coverage(shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f})) * color.a;
            if (a <= 0.0f) continue;
            std::uint8_t* px =
                pixels +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
            const float below = px[3] / 255.0f;
            // The usual "over" blend with colour stored unmultiplied by alpha, which is why the
            // mix below is divided by the resulting alpha. White at 0.5 over black at 0.5 gives
            // alpha 0.75 (stored as 191) and channels of 0.5 / 0.75 (stored as 170).
            const float out = a + below * (1.0f - a);
            const float channels[3] = {color.r, color.g, color.b};
            for (int c = 0; c < 3; ++c) {
                const float mixed = (channels[c] * a + px[c] / 255.0f * below * (1.0f - a)) / std::max(out, 1e-6f);
                px[c] = static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(mixed) * 255.0f));
            }
            px[3] = static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(out) * 255.0f));
        }
}

SpritePtr MakeSprite(const std::string& name, TexturePtr texture, Vector4 border = {0, 0, 0, 0})
{
    auto s = std::make_shared<Sprite>();
    s->name = name;
    // The size is read before the texture pointer is moved away below; swapping the two would read
    // through an empty pointer.
    s->size = {static_cast<float>(texture->width), static_cast<float>(texture->height)};
    s->texture = std::move(texture);
    s->border = border;
    return s;
}

// The key must hold every argument that changes the image, or a later request gets the sprite of
// an earlier one. `make` runs only on a miss and before this returns, so the makers' outer lambdas
// may capture by reference.
SpritePtr Cached(const std::string& key, const std::function<SpritePtr()>& make)
{
    static std::map<std::string, SpritePtr> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    return cache.emplace(key, make()).first->second;
}

SpritePtr Shape(const std::string& name, int width, int height, const Distance& shape, Vector4 border = {})
{
    // Painted in plain white, so the shape lives in the alpha channel. The distance function is
    // copied into the painter, which outlives this call.
    TexturePtr t = Painted(name, width, height, [shape](Texture& texture) { Paint(texture, shape, Color::White()); });
    return MakeSprite(name, t, border);
}

} // namespace

SpritePtr SpriteFactory::RoundedRect(int width, int height, float radius)
{
    width = std::max(1, width);
    height = std::max(1, height);
    // Clamped before the key is built, so requests that end up alike share a sprite: a 20x10
    // rectangle with radius 50 becomes radius 5, the same entry as asking for 5.
    radius = Mathf::Clamp(radius, 0.0f, 0.5f * static_cast<float>(std::min(width, height)));
    const std::string key =
        "RoundedRect" + std::to_string(width) + "x" + std::to_string(height) + "r" + std::to_string(radius);
    return Cached(key, [&] {
        const Vector2 half(0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height));
        // Rounded up so the nine-slice border holds the whole corner: radius 4.5 gives 5 pixels on
        // each side.
        const float r = std::ceil(radius);
        return Shape("RoundedRect", width, height, [=](Vector2 p) { return RoundedBox(p, half, half, radius); },
                     {r, r, r, r});
    });
}

SpritePtr SpriteFactory::Circle(int diameter)
{
    diameter = std::max(1, diameter);
    return Cached("Circle" + std::to_string(diameter), [&] {
        const float r = 0.5f * static_cast<float>(diameter);
        return Shape("Circle", diameter, diameter, [=](Vector2 p) { return Disc(p, {r, r}, r); });
    });
}

SpritePtr SpriteFactory::Ring(int diameter, float thickness)
{
    diameter = std::max(1, diameter);
    // At the upper limit the thickness equals the radius and the hole closes, leaving a full disc.
    thickness = Mathf::Clamp(thickness, 0.5f, 0.5f * static_cast<float>(diameter));
    return Cached("Ring" + std::to_string(diameter) + "t" + std::to_string(thickness), [&] {
        const float r = 0.5f * static_cast<float>(diameter);
        // The middle line of the band. Diameter 10 and thickness 2 give mid = 4, so the band runs
        // from radius 3 to 5 and stays inside the texture.
        const float mid = r - 0.5f * thickness;
        return Shape("Ring", diameter, diameter,
                     [=](Vector2 p) { return std::fabs(Length(p - Vector2(r, r)) - mid) - 0.5f * thickness; });
    });
}

SpritePtr SpriteFactory::Bar(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    return Cached("Bar" + std::to_string(width) + "x" + std::to_string(height), [&] {
        const Vector2 half(0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height));
        const float radius = std::min(half.x, half.y);
        const float r = std::ceil(radius);
        // Borders only left and right: a 40x10 bar keeps 5 pixels at each end while its middle
        // stretches.
        return Shape("Bar", width, height, [=](Vector2 p) { return RoundedBox(p, half, half, radius); }, {r, 0, r, 0});
    });
}

SpritePtr SpriteFactory::White()
{
    return Cached("White", [] {
        TexturePtr t = Blank("White", 4, 4);
        std::fill(t->Pixels().begin(), t->Pixels().end(), std::uint8_t{255});
        return MakeSprite("White", t);
    });
}

SpritePtr SpriteFactory::SoftDot(int diameter)
{
    diameter = std::max(2, diameter);
    return Cached("SoftDot" + std::to_string(diameter), [&] {
        TexturePtr t = Painted("SoftDot", diameter, diameter, [diameter](Texture& texture) {
            const float r = 0.5f * static_cast<float>(diameter);
            std::uint8_t* pixels = texture.Pixels().data();
            for (int y = 0; y < diameter; ++y)
                for (int x = 0; x < diameter; ++x) {
                    const float d =
                        Length(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - Vector2(r, r)) / r;
                    // Zero from the rim outwards, which clears the corners. Squaring it below
                    // makes the fade softer: halfway out a is 0.5 and the stored alpha 64.
                    const float a = Mathf::Clamp01(1.0f - d);
                    std::uint8_t* px = pixels + (static_cast<std::size_t>(y * diameter + x)) * 4;
                    // White even where alpha is 0, so texture filtering brings no darker colour
                    // into the faded edge.
                    px[0] = px[1] = px[2] = 255;
                    px[3] = static_cast<std::uint8_t>(std::lround(a * a * 255.0f));
                }
        });
        return MakeSprite("SoftDot", t);
    });
}

SpritePtr SpriteFactory::Face(FaceKind kind, int size)
{
    size = std::max(16, size);
    return Cached("Face" + std::to_string(static_cast<int>(kind)) + "s" + std::to_string(size), [&] {
        TexturePtr t = Painted("Face", size, size, [kind, size](Texture& texture) {
            const float s = static_cast<float>(size);
            const Vector2 c(0.5f * s, 0.5f * s);
            const Color skin(1.0f, 0.80f, 0.20f), rim(0.86f, 0.56f, 0.08f), ink(0.32f, 0.18f, 0.06f);
            // Line width follows the size but not below 1.5 pixels: 3.5 at size 100, still 1.5 at
            // size 16.
            const float line = std::max(1.5f, 0.035f * s);
            // Order matters, as each layer covers the last: the rim disc, a skin disc smaller by
            // one line width so the rim shows around it, then the features in ink.
            Paint(
                texture, [=](Vector2 p) { return Disc(p, c, 0.5f * s - 1.0f); }, rim);
            Paint(
                texture, [=](Vector2 p) { return Disc(p, c, 0.5f * s - 1.0f - line); }, skin);
            const Vector2 leftEye(0.35f * s, 0.60f * s), rightEye(0.65f * s, 0.60f * s);
            const float eye = 0.065f * s;
            const float mouthRadius = 0.24f * s;
            switch (kind) {
            case FaceKind::Happy:
                Paint(
                    texture, [=](Vector2 p) { return std::min(Disc(p, leftEye, eye), Disc(p, rightEye, eye)); }, ink);
                // The lower half of a ring: a smile.
                Paint(
                    texture,
                    [=](Vector2 p) {
                        // In these formulas min joins two shapes and max keeps their overlap. The
                        // ring is cut to what lies below 0.44 of the height; y grows upwards.
                        const float ring = std::fabs(Length(p - Vector2(c.x, 0.5f * s)) - mouthRadius) - line;
                        return std::max(ring, p.y - 0.44f * s);
                    },
                    ink);
                break;
            case FaceKind::Grin:
                // Closed happy eyes (arcs) and a wide open mouth.
                Paint(
                    texture,
                    [=](Vector2 p) {
                        auto arc = [&](Vector2 at) {
                            // The second term is negative above the eye's centre, so the upper
                            // half of a small ring remains.
                            return std::max(std::fabs(Length(p - at) - eye) - 0.6f * line, at.y - p.y);
                        };
                        return std::min(arc(leftEye), arc(rightEye));
                    },
                    ink);
                // A disc cut at the height of its own centre: the lower half, with a flat top
                // edge.
                Paint(
                    texture,
                    [=](Vector2 p) { return std::max(Disc(p, Vector2(c.x, 0.42f * s), mouthRadius), p.y - 0.42f * s); },
                    ink);
                break;
            case FaceKind::Surprised:
                Paint(
                    texture, [=](Vector2 p) { return std::min(Disc(p, leftEye, eye), Disc(p, rightEye, eye)); }, ink);
                Paint(
                    texture, [=](Vector2 p) { return Disc(p, Vector2(c.x, 0.30f * s), 0.09f * s); }, ink);
                break;
            case FaceKind::Dizzy:
                Paint(
                    texture,
                    [=](Vector2 p) {
                        auto cross = [&](Vector2 at) {
                            const Vector2 d(eye, eye);
                            // Two crossing diagonals joined by min, an X reaching `eye` pixels
                            // from its centre along both axes.
                            return std::min(Segment(p, at - d, at + d, 0.5f * line),
                                            Segment(p, at + Vector2(-eye, eye), at + Vector2(eye, -eye), 0.5f * line));
                        };
                        return std::min(cross(leftEye), cross(rightEye));
                    },
                    ink);
                Paint(
                    texture,
                    [=](Vector2 p) {
                        // A straight, level mouth with round ends: at size 100, from x = 34 to 66
                        // at y = 30.
                        return Segment(p, Vector2(0.34f * s, 0.30f * s), Vector2(0.66f * s, 0.30f * s), 0.6f * line);
                    },
                    ink);
                break;
            }
        });
        return MakeSprite("Face", t);
    });
}

} // namespace engine

/*
 * Checks sprites drawn in code by sampling single pixels at spots that must lie inside, outside or
 * on the rim of a shape, and also their sizes, nine-slice borders and features. Every sample goes
 * through Texture::Pixels, which paints a sprite the first time it is asked for. Equal requests
 * give the same sprite, even across tests in one process, so a test of the unpainted state needs a
 * size of its own and must look at the flag before it reads a pixel.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteFactory.h"

using namespace engine;

namespace {

/// Alpha of a pixel, rows bottom first.
int Alpha(const Sprite& s, int x, int y)
{
    const Texture& t = *s.texture;
    // Four bytes per pixel with alpha last: in a 64 wide texture, (32, 2) reads byte (2 * 64 + 32)
    // * 4 + 3 = 643. The coordinates are not checked, so they must lie inside the texture.
    return t
        .Pixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4 +
                  3];
}

TEST(RenderSpriteFactory, CircleIsOpaqueInsideAndClearInTheCorners)
{
    const SpritePtr circle = SpriteFactory::Circle(64);
    ASSERT_TRUE(circle && circle->texture);
    EXPECT_EQ(circle->texture->width, 64);
    EXPECT_EQ(circle->size, Vector2(64, 64));
    EXPECT_EQ(Alpha(*circle, 32, 32), 255);
    EXPECT_EQ(Alpha(*circle, 32, 2), 255) << "near the bottom edge, inside";
    // (6, 6) is no corner of the texture but still outside the disc: it lies about 36 pixels from
    // the centre, and the radius is 32.
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {6, 6}}) EXPECT_EQ(Alpha(*circle, x, y), 0);
    // The edge is anti-aliased: some pixel on the rim is neither.
    bool partial = false;
    for (int x = 0; x < 64; ++x) partial |= Alpha(*circle, x, 50) > 0 && Alpha(*circle, x, 50) < 255;
    EXPECT_TRUE(partial);
    EXPECT_EQ(SpriteFactory::Circle(64), circle) << "the same request shares one sprite";
}

TEST(RenderSpriteFactory, ShapesCoverWhatTheyShould)
{
    const SpritePtr ring = SpriteFactory::Ring(64, 8);
    EXPECT_EQ(Alpha(*ring, 32, 32), 0) << "hollow centre";
    EXPECT_EQ(Alpha(*ring, 32, 3), 255) << "on the band";
    EXPECT_EQ(Alpha(*ring, 0, 0), 0);

    const SpritePtr rounded = SpriteFactory::RoundedRect(100, 40, 12);
    EXPECT_EQ(Alpha(*rounded, 0, 0), 0) << "rounded corner";
    EXPECT_EQ(Alpha(*rounded, 50, 0), 255) << "straight edge reaches the border";
    EXPECT_EQ(Alpha(*rounded, 0, 20), 255);
    EXPECT_EQ(rounded->border, Vector4(12, 12, 12, 12)) << "stretches as a nine-slice around its corners";

    const SpritePtr bar = SpriteFactory::Bar(120, 20);
    EXPECT_EQ(Alpha(*bar, 1, 1), 0) << "round end";
    EXPECT_EQ(Alpha(*bar, 60, 10), 255);
    EXPECT_EQ(bar->border, Vector4(10, 0, 10, 0));
}

TEST(RenderSpriteFactory, FacesAreYellowDiscsWithDistinctFeatures)
{
    const SpritePtr happy = SpriteFactory::Face(FaceKind::Happy, 64);
    const SpritePtr surprised = SpriteFactory::Face(FaceKind::Surprised, 64);
    const SpritePtr dizzy = SpriteFactory::Face(FaceKind::Dizzy, 64);
    for (const SpritePtr& face : {happy, surprised, dizzy}) {
        EXPECT_EQ(Alpha(*face, 0, 0), 0);
        // A cheek: well inside the disc, clear of eyes and mouth.
        const std::uint8_t* cheek = face->texture->Pixels().data() + (static_cast<std::size_t>(40) * 64 + 10) * 4;
        EXPECT_GT(cheek[0], 200);
        EXPECT_GT(cheek[1], 150);
        EXPECT_LT(cheek[2], 120);
    }
    EXPECT_NE(happy->texture->Pixels(), surprised->texture->Pixels());
    EXPECT_NE(surprised->texture->Pixels(), dizzy->texture->Pixels());
}

TEST(RenderSpriteFactory, ASpriteIsPaintedWhenItsPixelsAreFirstAskedFor)
{
    // A size no other test asks for, so the shared sprite is new here.
    const SpritePtr ring = SpriteFactory::Ring(37, 3.0f);
    const Texture& texture = *ring->texture;
    EXPECT_FALSE(texture.Painted());
    EXPECT_EQ(texture.width, 37);
    const std::uint64_t version = texture.version;
    EXPECT_EQ(texture.Pixels().size(), 37u * 37u * 4u);
    EXPECT_TRUE(texture.Painted());
    // Painting on demand is not an edit: nothing uploaded before needs uploading again.
    EXPECT_EQ(texture.version, version);
    // With a side of 37 the middle column is 18, and row 1 lies about 17 from the centre, within
    // the band from 15.5 to 18.5.
    EXPECT_EQ(Alpha(*ring, 18, 1), 255) << "on the ring";
    EXPECT_EQ(Alpha(*ring, 18, 18), 0) << "its hole";
    EXPECT_EQ(SpriteFactory::Ring(37, 3.0f), ring) << "made once";
}

} // namespace

/*
 * Builds the mesh of one image under different settings and checks its area, bounds, texture
 * coordinates and colours as numbers. The fixture makes a 200 x 100 image in the middle of a
 * canvas, a test changes its type, sprite or size, and Built brings the mesh up to date and
 * returns it. Mesh positions are local to the image, with its pivot at the origin, so they do not
 * depend on where it stands on screen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/ui_fixture.h"

using namespace engine;
using uitest::ExpectRectNear;

namespace {

class UiImageTest : public uitest::UiTest {
protected:
    UiImageTest() : canvas(MakeCanvas()), image(ImageAt("image", RootOf(canvas), {0, 0}, {200, 100})) {}

    // Tests read the mesh through here after a change, so that PrepareMesh has run first. It
    // returns a reference, so a value to be compared later is copied out before the next call.
    const UiMesh& Built()
    {
        image->PrepareMesh(1.0f);
        return image->Mesh();
    }
    // The sprite starts 64 pixels into a sheet 256 wide, so one that is 128 wide spans u from 64 /
    // 256 = 0.25 to 192 / 256 = 0.75.
    static SpritePtr MakeSprite(Vector2 size, Vector4 border = {}, float pixelsPerUnit = 100.0f)
    {
        auto sprite = std::make_shared<Sprite>();
        sprite->size = size;
        sprite->border = border;
        sprite->pixelsPerUnit = pixelsPerUnit;
        sprite->texture = std::make_shared<Texture>("sheet", 256, 256);
        sprite->rectMin = {64, 0};
        return sprite;
    }

    // Declared before the image because members are initialised in declaration order, and the
    // image is created under this canvas's root.
    Canvas* canvas;
    Image* image;
};

// The image's local rectangle is (-100, -50) to (100, 50): 20000 square units.
TEST_F(UiImageTest, FilledImagesCoverTheirShareOfTheRectangle)
{
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        UiRect bounds;
    };
    // Radial sweeps follow the shape of the rectangle and not true angles. An eighth from the
    // bottom ends at the corner, a triangle of 100 * 50 / 2 = 2500, where a true 45 degrees would
    // meet the lower edge at x = -50 and cover 1250. Clockwise from the bottom runs towards the
    // left.
    const Case cases[] = {
        {"nothing", FillMethod::Horizontal, 0, true, 0.0f, 0.0f, {}},
        {"half from the left", FillMethod::Horizontal, 0, true, 0.5f, 10000.0f,
         UiRect::FromMinMax({-100, -50}, {0, 50})},
        {"half from the right", FillMethod::Horizontal, 1, true, 0.5f, 10000.0f,
         UiRect::FromMinMax({0, -50}, {100, 50})},
        {"a quarter from the bottom", FillMethod::Vertical, 0, true, 0.25f, 5000.0f,
         UiRect::FromMinMax({-100, -50}, {100, -25})},
        {"a quarter from the top", FillMethod::Vertical, 1, true, 0.25f, 5000.0f,
         UiRect::FromMinMax({-100, 25}, {100, 50})},
        {"radial nothing", FillMethod::Radial360, 0, true, 0.0f, 0.0f, {}},
        {"radial quarter clockwise from the bottom", FillMethod::Radial360, 0, true, 0.25f, 5000.0f,
         UiRect::FromMinMax({-100, -50}, {0, 0})},
        {"radial quarter anticlockwise from the bottom", FillMethod::Radial360, 0, false, 0.25f, 5000.0f,
         UiRect::FromMinMax({0, -50}, {100, 0})},
        {"radial quarter clockwise from the top", FillMethod::Radial360, 2, true, 0.25f, 5000.0f,
         UiRect::FromMinMax({0, 0}, {100, 50})},
        {"radial eighth, to the corner", FillMethod::Radial360, 0, true, 0.125f, 2500.0f,
         UiRect::FromMinMax({-100, -50}, {0, 0})},
        {"radial half", FillMethod::Radial360, 1, true, 0.5f, 10000.0f, UiRect::FromMinMax({-100, -50}, {100, 0})},
        {"radial full", FillMethod::Radial360, 3, true, 1.0f, 20000.0f, UiRect::FromMinMax({-100, -50}, {100, 50})},
    };
    image->SetType(ImageType::Filled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const UiMesh& mesh = Built();
        EXPECT_NEAR(mesh.Area(), c.area, 0.5f);
        EXPECT_EQ(mesh.Empty(), c.area == 0.0f);
        if (!mesh.Empty()) ExpectRectNear(mesh.Bounds(), c.bounds, 1e-2f);
    }
}

TEST_F(UiImageTest, HorizontalFillCutsTheSpriteWithTheRectangle)
{
    image->SetSprite(MakeSprite({128, 64}));
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillAmount(0.5f);
    float maxU = 0.0f, minU = 1.0f;
    for (const UiVertex& v : Built().Vertices()) {
        maxU = std::max(maxU, v.uv.x);
        minU = std::min(minU, v.uv.x);
    }
    // The sprite spans u 0.25 to 0.75 of its sheet; half of it is drawn.
    EXPECT_NEAR(minU, 0.25f, 1e-6f);
    // Half of the sprite's span of 0.5 is kept: 0.25 + 0.5 * 0.5 = 0.5.
    EXPECT_NEAR(maxU, 0.5f, 1e-6f);
    EXPECT_EQ(image->MainTexture(), image->GetSprite()->texture);
}

TEST_F(UiImageTest, SlicedImagesKeepTheirCornersAndStretchTheMiddle)
{
    image->SetSprite(MakeSprite({30, 30}, {10, 10, 10, 10}));
    image->SetType(ImageType::Sliced);
    const UiMesh& mesh = Built();
    EXPECT_EQ(mesh.Vertices().size(), 9u * 6u);
    EXPECT_NEAR(mesh.Area(), 20000.0f, 0.5f);
    // The first quad is the bottom-left corner: 10 x 10 units, a third of the sprite.
    const auto& v = mesh.Vertices();
    // Vertices 0 and 2 of the quad's six are opposite corners, so they give both its rectangle and
    // its span in u.
    ExpectRectNear(UiRect::FromMinMax(v[0].position, v[2].position), UiRect::FromMinMax({-100, -50}, {-90, -40}));
    EXPECT_NEAR(v[2].uv.x - v[0].uv.x, 10.0f / 256.0f, 1e-6f);

    image->SetFillCenter(false);
    // The middle is 200 - 20 = 180 by 100 - 20 = 80 units, so leaving it out takes 14400 from the
    // area.
    EXPECT_NEAR(Built().Area(), 20000.0f - 180.0f * 80.0f, 0.5f);

    // Too small for its borders: they shrink in proportion and nothing overlaps.
    image->GetRectTransform()->SetSizeDelta({10, 100});
    image->SetFillCenter(true);
    // The left and right borders need 20 units but the width is 10, so they become 5 each and the
    // mesh covers 10 * 100 = 1000.
    EXPECT_NEAR(Built().Area(), 1000.0f, 0.5f);
}

TEST_F(UiImageTest, PreserveAspectAndNativeSize)
{
    image->SetSprite(MakeSprite({100, 50}));
    image->GetRectTransform()->SetSizeDelta({200, 200});
    image->SetPreserveAspect(true);
    // A 2:1 sprite in a 200 x 200 square is limited by the width, which gives 200 x 100 in the
    // middle.
    ExpectRectNear(Built().Bounds(), UiRect::FromMinMax({-100, -50}, {100, 50}));

    image->SetSprite(MakeSprite({64, 32}));
    image->GetRectTransform()->SetAnchors({0, 0}, {1, 0.5f});
    // This closes the anchors onto their minimum corner, so that the size delta is the size
    // itself, whatever the parent measures.
    image->SetNativeSize();
    EXPECT_TRUE(image->GetRectTransform()->SizeDelta() == Vector2(64, 32));
    EXPECT_TRUE(image->GetRectTransform()->AnchorMax() == Vector2(0, 0));
    // At 50 pixels per unit instead of 100 the same sprite comes out twice as large: 64 * 100 / 50
    // = 128.
    image->SetSprite(MakeSprite({64, 32}, {}, 50.0f));
    image->SetNativeSize();
    EXPECT_TRUE(image->GetRectTransform()->Rect().size == Vector2(128, 64));
}

TEST_F(UiImageTest, GeometryIsRebuiltOnlyWhenSomethingChanged)
{
    const UiMesh& first = Built();
    // Copied, since the reference may show the mesh after a rebuild and would then be compared
    // with itself.
    const UiVertex before = first.Vertices().front();
    image->GetRectTransform()->SetAnchoredPosition({300, 0}); // moves: the local geometry stays
    EXPECT_TRUE(Built().Vertices().front().position == before.position);
    image->SetColor(Color::Red());
    EXPECT_EQ(Built().Vertices().front().color, Color::Red());
    image->GetRectTransform()->SetSizeDelta({20, 10});
    ExpectRectNear(Built().Bounds(), UiRect::FromMinMax({-10, -5}, {10, 5}));
}

} // namespace

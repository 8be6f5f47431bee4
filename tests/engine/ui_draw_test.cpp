/*
 * Checks the geometry the UI hands to the renderer. Each test lays out canvases, images and
 * groups, asks for a freshly built draw list and inspects its batches: their order, textures,
 * vertex counts, positions, colours and clip rectangles. The expected positions follow from a
 * canvas centre at (540, 960) and six vertices per plain image.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;

namespace {

class UiDrawTest : public uitest::UiTest {
protected:
    /// The UI's batches after a frame (the render system hands the frame's list on and clears it).
    std::vector<DrawBatch2D>& Drawn()
    {
        Frames(1);
        DrawList2D& list = DrawList2D::Current();
        // Without clearing, batches already in the list would be counted together with the new
        // ones.
        list.Clear();
        UiSystem::Current()->BuildDrawList(list);
        return list.Batches();
    }
    static SpritePtr SpriteOn(TexturePtr texture)
    {
        auto sprite = std::make_shared<Sprite>();
        // The size has to be read before the texture is moved into the sprite, since the
        // moved-from pointer is empty afterwards.
        sprite->size = {static_cast<float>(texture->width), static_cast<float>(texture->height)};
        sprite->texture = std::move(texture);
        return sprite;
    }
};

TEST_F(UiDrawTest, BatchesFollowDrawingOrderAndSplitOnTextureChanges)
{
    // The higher canvas is created first on purpose: the order must come from the number given,
    // not from the order of creation.
    Canvas* top = MakeCanvas(1);
    Canvas* bottom = MakeCanvas(0);
    auto sheet = std::make_shared<Texture>("sheet", 4, 4);
    auto other = std::make_shared<Texture>("other", 4, 4);
    ImageAt("a", RootOf(bottom), {0, 0}, {10, 10})->SetSprite(SpriteOn(sheet));
    ImageAt("b", RootOf(bottom), {20, 0}, {10, 10})->SetSprite(SpriteOn(sheet));
    ImageAt("c", RootOf(bottom), {40, 0}, {10, 10})->SetSprite(SpriteOn(other));
    ImageAt("plain", RootOf(bottom), {60, 0}, {10, 10});
    ImageAt("on top", RootOf(top), {0, 0}, {10, 10})->SetSprite(SpriteOn(sheet));

    const auto& batches = Drawn();
    // Neighbours a and b share a texture and merge; c, the image without a sprite and the upper
    // canvas each start a new batch. The last one uses the same texture as the first but cannot
    // join it without being drawn too early.
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].texture, sheet);
    EXPECT_EQ(batches[0].vertices.size(), 12u); // a and b together
    EXPECT_EQ(batches[1].texture, other);
    EXPECT_EQ(batches[2].texture, nullptr);
    EXPECT_EQ(batches[3].texture, sheet); // the higher canvas comes last, on top
    // A 10 by 10 image at the centre reaches 5 to each side, so its first corner is at (540 - 5,
    // 960 - 5).
    EXPECT_NEAR(batches[3].vertices[0].position.x, 535.0f, 1e-3f);
    EXPECT_NEAR(batches[3].vertices[0].position.y, 955.0f, 1e-3f);
}

TEST_F(UiDrawTest, VerticesFollowTheTransform)
{
    Canvas* canvas = MakeCanvas();
    Image* image = ImageAt("bar", RootOf(canvas), {0, 0}, {100, 20});
    image->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    image->GetTransform()->SetLocalScale({2, 2, 1});
    const auto& v = Drawn().at(0).vertices;
    // The limits start inside out, so the first vertex replaces all four of them.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex2D& p : v) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
    }
    // Turned upright and doubled: 40 wide, 200 tall, around the screen centre.
    EXPECT_NEAR(maxX - minX, 40.0f, 1e-2f);
    EXPECT_NEAR(maxY - minY, 200.0f, 1e-2f);
    EXPECT_NEAR((minX + maxX) * 0.5f, 540.0f, 1e-2f);
}

TEST_F(UiDrawTest, GroupAlphaMultipliesDownTheTree)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* outer = Element("outer", RootOf(canvas), {0, 0}, {500, 500});
    RectTransform* inner = Element("inner", outer, {0, 0}, {400, 400});
    Image* image = ImageAt("image", inner, {0, 0}, {100, 100});
    image->SetColor({1, 1, 1, 0.8f});
    auto* outerGroup = outer->GetGameObject()->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    // 0.8 from the image times 0.5 from the outer group. The inner group added next halves it
    // again to 0.2.
    EXPECT_NEAR(Drawn().at(0).vertices[0].color.a, 0.4f, 1e-6f);

    auto* innerGroup = inner->GetGameObject()->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    EXPECT_NEAR(Drawn().at(0).vertices[0].color.a, 0.2f, 1e-6f);
    // Now the outer group drops out: 0.8 * 0.5 from the inner group alone gives 0.4.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_NEAR(Drawn().at(0).vertices[0].color.a, 0.4f, 1e-6f);

    outerGroup->SetAlpha(0.0f);
    // The inner group has to follow its parents again, or the outer alpha of 0 would not reach the
    // image. With it, the image adds no batch at all rather than an invisible one.
    innerGroup->SetIgnoreParentGroups(false);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(UiDrawTest, ScrollViewportsClipTheirContent)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* view = Element("view", RootOf(canvas), {0, 0}, {400, 400});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Element("content", view, {0, 0}, {400, 1200});
    scroll->SetContent(content);
    ImageAt("visible", content, {0, 0}, {100, 100});
    // Spans 450 to 550 below the centre, while the 400 high viewport ends 200 below it.
    ImageAt("far below", content, {0, -500}, {100, 100});
    ImageAt("outside", RootOf(canvas), {0, 600}, {100, 100});

    const auto& batches = Drawn();
    // Both remaining images have no texture, yet they stay in separate batches because one is
    // clipped and the other is not.
    ASSERT_EQ(batches.size(), 2u); // the one far below the viewport is not drawn at all
    EXPECT_TRUE(batches[0].clip);
    // The viewport reaches 200 to each side of (540, 960), hence 340 to 740 across and 760 to 1160
    // up.
    EXPECT_TRUE(batches[0].clipMin == Vector2(340, 760));
    EXPECT_TRUE(batches[0].clipMax == Vector2(740, 1160));
    EXPECT_EQ(batches[0].vertices.size(), 6u);
    EXPECT_FALSE(batches[1].clip);
}

TEST_F(UiDrawTest, InactiveAndDisabledGraphicsAreNotDrawn)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Element("panel", RootOf(canvas), {0, 0}, {500, 500});
    Image* a = ImageAt("a", panel, {0, 0}, {10, 10});
    ImageAt("b", RootOf(canvas), {0, 0}, {10, 10});
    panel->GetGameObject()->SetActive(false);
    // Deactivating the panel hides its child a and leaves b with its six vertices. With both shown
    // they share one batch of 12, which is why the first batch is enough to count.
    EXPECT_EQ(Drawn().at(0).vertices.size(), 6u);
    panel->GetGameObject()->SetActive(true);
    EXPECT_EQ(Drawn().at(0).vertices.size(), 12u);
    a->SetEnabled(false);
    EXPECT_EQ(Drawn().at(0).vertices.size(), 6u);
    // Disabling the canvas component removes b as well, though b itself is still enabled.
    canvas->SetEnabled(false);
    EXPECT_TRUE(Drawn().empty());
}

} // namespace

/*
 * Checks text from glyph to mesh: the widths and quads a font lays out, the atlas pixels those
 * quads point at, and the world bounds of a text mesh. Laying out a line is what puts its glyphs
 * into the atlas, so the atlas tests do that before they look at pixels. Growing the atlas changes
 * what a texture coordinate means, so quads from before the growth cannot be used after it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

TEST(RenderFont, WidthsGrowWithTheTextAndQuadsFollowThePen)
{
    const std::shared_ptr<Font> font = Font::Get(32);
    ASSERT_TRUE(font) << "DejaVu Sans (fonts-dejavu-core) is installed";
    // The same size and style give the same shared font; the second argument asks for a different
    // one.
    EXPECT_EQ(Font::Get(32), font);
    EXPECT_NE(Font::Get(32, true), font);
    EXPECT_GT(font->LineHeight(), 30.0f);
    EXPECT_GT(font->Ascent(), 20.0f);

    EXPECT_FLOAT_EQ(font->MeasureWidth(""), 0.0f);
    const float one = font->MeasureWidth("8");
    const float three = font->MeasureWidth("888");
    EXPECT_GT(one, 10.0f);
    EXPECT_NEAR(three, 3 * one, 0.5f);
    EXPECT_GT(font->MeasureWidth("Score: 1250"), font->MeasureWidth("Score: 125"));
    EXPECT_GT(font->MeasureWidth("a b"), font->MeasureWidth("ab")) << "a space has width";

    const std::vector<GlyphQuad> quads = font->LayoutLine("Lane Dash");
    // The text has nine characters, and the space moves the pen without making a quad.
    ASSERT_EQ(quads.size(), 8u) << "one quad per visible glyph";
    for (std::size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].min.x, quads[i - 1].min.x);
    // A glyph's image may reach a little past its advance, hence the two pixels of slack.
    EXPECT_LE(quads.back().max.x, font->MeasureWidth("Lane Dash") + 2.0f);
    for (const GlyphQuad& q : quads) {
        EXPECT_GE(q.uvMin.x, 0.0f);
        EXPECT_LE(q.uvMax.x, 1.0f);
        EXPECT_GE(q.uvMin.y, 0.0f);
        EXPECT_LE(q.uvMax.y, 1.0f);
        EXPECT_NEAR(q.max.y, font->Ascent(), 1e-4f) << "images hang from the ascent line";
    }
}

TEST(RenderFont, AtlasHoldsGlyphsAndGrowsWithoutLosingThem)
{
    const std::shared_ptr<Font> font = Font::Get(48);
    ASSERT_TRUE(font);
    font->LayoutLine("A");
    const TexturePtr atlas = font->Atlas();
    ASSERT_TRUE(atlas);
    int opaque = 0;
    // Pixels are four bytes with alpha last, so the walk starts at byte 3 and steps by 4.
    for (std::size_t i = 3; i < atlas->Pixels().size(); i += 4) opaque += atlas->Pixels()[i] > 128;
    EXPECT_GT(opaque, 50) << "the A is in the atlas";

    const std::vector<GlyphQuad> before = font->LayoutLine("A");
    // Copied as a number because the atlas grows in place: the same texture object reports the new
    // height later.
    const int heightBefore = atlas->height;
    std::string many;
    // From '!' to '~' is 94 glyphs, the printable ASCII characters without the space.
    for (char c = '!'; c <= '~'; ++c) many += c;
    font->LayoutLine(many);
    font->LayoutLine("ÄÖÜßéèêàçñ€£¥©®°±µ¶");
    EXPECT_GT(atlas->height, heightBefore) << "48 px glyphs overflow the first rows";
    // The same glyph, laid out again, still points at an opaque spot of the grown atlas.
    const GlyphQuad a = font->LayoutLine("A").front();
    // A glyph that stays on pixel row 8 goes from v 0.125 in a 64 row atlas to 0.0625 in a 128 row
    // one.
    EXPECT_NE(a.uvMin.y, before.front().uvMin.y) << "v is relative to the atlas height";
    const int x = static_cast<int>((a.uvMin.x + a.uvMax.x) * 0.5f * static_cast<float>(atlas->width));
    int column = 0;
    // Turns v back into rows with the grown height, then counts the opaque pixels down the middle
    // of the quad.
    for (int y = static_cast<int>(a.uvMin.y * static_cast<float>(atlas->height));
         y < static_cast<int>(a.uvMax.y * static_cast<float>(atlas->height)); ++y)
        column += atlas->Pixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas->width) +
                                   static_cast<std::size_t>(x)) *
                                      4 +
                                  3] > 128;
    EXPECT_GT(column, 5) << "the A's middle column is still where its quad says";
}

class TextMeshTest : public testsupport::EngineTest {
protected:
    // The headless renderer lets these tests run without a display.
    TextMeshTest() { RenderSystem::UseHeadless(); }
};

TEST_F(TextMeshTest, BoundsFollowTheTextSizeAndAnchor)
{
    auto* text = GameObject::Create("score")->AddComponent<TextMesh>();
    text->SetCharacterSize(1.0f);
    text->SetText("+10");
    const Bounds short_ = text->WorldBounds();
    EXPECT_NEAR(short_.center.x, 0.0f, 0.05f) << "middle centre anchor";
    EXPECT_NEAR(short_.Size().y, 1.0f, 0.2f) << "one line is the character size tall";
    text->SetText("+1000");
    EXPECT_GT(text->WorldBounds().Size().x, short_.Size().x);
    text->SetAnchor(TextAnchor::LowerLeft);
    // With the anchor at the lower left the text starts at the object's origin, so both minimums
    // lie near zero.
    EXPECT_GE(text->WorldBounds().Min().x, -0.05f);
    EXPECT_GE(text->WorldBounds().Min().y, -0.05f);
    text->SetText("+1000\nNICE");
    EXPECT_GT(text->WorldBounds().Size().y, 1.5f) << "two lines";
    text->GetTransform()->SetLocalScale({2, 2, 2});
    // The scale of 2 doubles the 1.5 just checked for two lines.
    EXPECT_GT(text->WorldBounds().Size().y, 3.0f);
}

} // namespace

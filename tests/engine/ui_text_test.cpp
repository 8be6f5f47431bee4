/*
 * Checks how Text turns a string into a mesh. The earlier tests set properties on one label, have
 * its mesh prepared through Built, and compare bounds, line counts or vertices with numbers worked
 * out from the fake metrics. The last two build the whole draw list instead, since they depend on
 * labels sharing an atlas or on the engine's own font.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui_fixture.h"

using namespace engine;
using uitest::ExpectRectNear;

namespace {

// Fake font metrics at pixel size p: characters p/2 wide, glyphs 0.7 p tall above the baseline,
// lines 1.25 p apart, ascent p.
class UiTextTest : public uitest::UiTest {
protected:
    UiTextTest() : canvas(MakeCanvas())
    {
        label = Element("label", RootOf(canvas), {0, 0}, {400, 200})->GetGameObject()->AddComponent<Text>();
        label->SetFontSize(40);
    }
    // The scale is screen pixels per UI unit. The result refers to the label's own mesh, so copy
    // what you need from it before building again.
    const UiMesh& Built(float scale = 1.0f)
    {
        label->PrepareMesh(scale);
        return label->Mesh();
    }

    Canvas* canvas;
    Text* label;
};

TEST_F(UiTextTest, AlignmentPlacesTheBlockInTheRectangle)
{
    // "abcd" at 40: 80 wide, one line of 50; the rectangle runs from (-200, -100) to (200, 100).
    struct Case {
        TextAnchor anchor;
        float left;
        float baseline;
    };
    label->SetText("abcd");
    // At 40 the ascent is 40, so a block starting at the top edge has its baseline at 100 - 40 =
    // 60. Centred, the 50 tall block starts at 25, giving -15; at the bottom it starts at -50,
    // giving -90. Right alignment starts at 200 - 80 = 120.
    for (const Case c : {Case{TextAnchor::UpperLeft, -200, 60}, Case{TextAnchor::UpperCenter, -40, 60},
                         Case{TextAnchor::MiddleCenter, -40, -15}, Case{TextAnchor::MiddleRight, 120, -15},
                         Case{TextAnchor::LowerLeft, -200, -90}, Case{TextAnchor::LowerRight, 120, -90}}) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        label->SetAlignment(c.anchor);
        const UiMesh& mesh = Built();
        ExpectRectNear(mesh.Bounds(), UiRect::FromMinMax({c.left, c.baseline}, {c.left + 80, c.baseline + 28}));
        EXPECT_TRUE(label->EndOfText() == Vector2(c.left + 80, c.baseline));
    }
}

TEST_F(UiTextTest, LinesWrapAtTheRectangleWidth)
{
    struct Case {
        const char* text;
        bool wrap;
        float width;
        int lines;
    };
    // Characters are 20 wide here, so the full "aaa bbb ccc" needs 220 and wraps at 160. Twelve
    // letters need 240 and split as 8 and 4. An empty string still counts as one line.
    for (const Case c :
         {Case{"aaa bbb ccc", true, 160, 2},                                      // "aaa bbb" is 140 wide
          Case{"aaa bbb ccc", false, 160, 1}, Case{"aaaaaaaaaaaa", true, 160, 2}, // a long word breaks between letters
          Case{"one\ntwo\n\nthree", true, 400, 4}, // newlines always break; blank lines stay
          Case{"", true, 400, 1}}) {
        SCOPED_TRACE(c.text);
        label->GetRectTransform()->SetSizeDelta({c.width, 400});
        label->SetWrap(c.wrap);
        label->SetText(c.text);
        Built();
        EXPECT_EQ(label->ShownLineCount(), c.lines);
    }
    // The rectangle's top is now 200, so the first baseline is 160 and its glyphs reach 188.
    label->GetRectTransform()->SetSizeDelta({160, 400});
    label->SetWrap(true);
    label->SetText("aaa bbb ccc");
    label->SetAlignment(TextAnchor::UpperLeft);
    // The second line sits one line advance (50) below the first.
    ExpectRectNear(Built().Bounds(), UiRect::FromMinMax({-80, 160 - 50}, {60, 188}));
}

TEST_F(UiTextTest, BestFitTakesTheLargestSizeThatFits)
{
    label->SetBestFit(true);
    label->SetBestFitMinSize(10);
    label->SetBestFitMaxSize(100);
    label->GetRectTransform()->SetSizeDelta({400, 50});
    label->SetText("aaaa"); // height 1.25 s <= 50 limits it to 40
    Built();
    EXPECT_EQ(label->ShownFontSize(), 40);
    // At 500 tall even the maximum of 100 would fit, so the width alone decides.
    label->GetRectTransform()->SetSizeDelta({100, 500});
    label->SetWrap(false); // width 2 s <= 100 limits it to 50
    Built();
    EXPECT_EQ(label->ShownFontSize(), 50);
    label->GetRectTransform()->SetSizeDelta({1, 1}); // nothing fits: the smallest
    Built();
    EXPECT_EQ(label->ShownFontSize(), 10);
}

TEST_F(UiTextTest, GlyphsComeFromTheFontAtScreenPixels)
{
    label->SetFontSize(60);
    label->SetText("ab");
    // 60 units times 2/3 is 40 screen pixels, the size the font is asked for.
    const UiMesh& mesh = Built(2.0f / 3.0f);
    EXPECT_EQ(requestedPixelSizes.back(), 40);
    // Still 30 UI units a character: 20 screen pixels under a 2/3 canvas.
    EXPECT_NEAR(mesh.Bounds().Width(), 60.0f, 1e-3f);
    EXPECT_EQ(label->MainTexture(), fonts[40]->Atlas());
}

TEST_F(UiTextTest, OutlineDrawsFourCopiesBehind)
{
    label->SetText("ab");
    const std::size_t plain = Built().Vertices().size();
    label->SetOutlineWidth(2);
    label->SetOutlineColor({0, 0, 0, 0.5f});
    label->SetColor({1, 1, 1, 0.5f});
    const UiMesh& mesh = Built();
    ASSERT_EQ(mesh.Vertices().size(), plain * 5);
    // The outline copies come first in the mesh so that they lie behind the text. Their alpha is
    // the outline's times the label's, 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(mesh.Vertices().front().color.a, 0.25f);
    EXPECT_EQ(mesh.Vertices().back().color, Color(1, 1, 1, 0.5f));
    ExpectRectNear(mesh.Bounds(), UiRect::FromMinMax({-202, 58}, {-200 + 40 + 2, 60 + 28 + 2}));
}

TEST_F(UiTextTest, LabelsRebuildWhenAnotherLabelGrowsTheirAtlas)
{
    label->SetText("ab");
    Text* second = Element("second", RootOf(canvas), {0, 300}, {400, 200})->GetGameObject()->AddComponent<Text>();
    second->SetFontSize(40);
    second->SetText("cd"); // new glyphs: the shared atlas changes after the first label was built
    // One build must leave both labels current, although preparing the second changes the atlas
    // under the first. The fake font writes the atlas version into uv.x, so a stale vertex would
    // show an older number.
    UiSystem::Current()->BuildDrawList(DrawList2D::Current());
    const auto version = fonts[40]->Atlas()->version;
    for (const Text* t : {label, second})
        for (const UiVertex& v : t->Mesh().Vertices()) EXPECT_FLOAT_EQ(v.uv.x, static_cast<float>(version) * 0.001f);
}

} // namespace

namespace {

TEST_F(UiTextTest, TheEnginesFontDrawsGlyphsInsideTheLabel)
{
    Text::SetFontSource({});
    label->SetText("Hi");
    label->SetAlignment(TextAnchor::MiddleCenter);
    UiSystem::Current()->BuildDrawList(DrawList2D::Current());
    const auto& batches = DrawList2D::Current().Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, Font::Get(40)->Atlas());
    // Two glyphs, each a quad of two triangles: 2 * 6 vertices.
    EXPECT_EQ(batches[0].vertices.size(), 12u);
    for (const Vertex2D& v : batches[0].vertices) {
        EXPECT_GT(v.position.x, 540.0f - 200.0f);
        EXPECT_LT(v.position.x, 540.0f + 200.0f);
        EXPECT_GT(v.position.y, 960.0f - 100.0f);
        EXPECT_LT(v.position.y, 960.0f + 100.0f);
    }
}

} // namespace

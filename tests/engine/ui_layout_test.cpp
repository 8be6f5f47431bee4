/*
 * Checks where UI rectangles land on screen and when their layout is redone. The tests build small
 * trees under a canvas with a 1080 x 1920 reference, set anchors, pivots and offsets, and compare
 * ScreenRect() in pixels or Rect() in canvas units with computed figures. Asking a rectangle for
 * its values lays it out on the spot, so some checks need no frame; those about a later screen
 * size or skipped work run Frames() first and read rectangles, stamps, revisions or bare
 * transforms. The last tests turn screen and world points into anchored positions and read the
 * placed transform back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSpace.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;
using uitest::ExpectRectNear;

namespace {

// Only gives the tests their suite name. The scaler test below is a plain TEST, since
// ScaleFactorFor is called without a canvas or a running engine.
class UiLayoutTest : public uitest::UiTest {};

TEST(UiCanvasScalerTest, ScaleFactorBlendsWidthAndHeightInLogSpace)
{
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    };
    const Vector2 reference{1080, 1920};
    // At 1080 x 2400 the width ratio is 1 and the height ratio 1.25. A half blend in log space
    // gives their geometric mean, sqrt(1.25) = 1.118; a linear blend would give 1.125, far outside
    // the tolerance of 1e-5.
    for (const Case c : {
             Case{{1080, 1920}, 0.0f, 1.0f}, Case{{1080, 1920}, 1.0f, 1.0f}, Case{{720, 1280}, 0.0f, 2.0f / 3.0f},
             Case{{720, 1280}, 0.5f, 2.0f / 3.0f}, Case{{1440, 2560}, 1.0f, 4.0f / 3.0f},
             Case{{1080, 2400}, 0.0f, 1.0f},  // a taller phone, matched on width
             Case{{1080, 2400}, 1.0f, 1.25f}, // ... on height
             Case{{1080, 2400}, 0.5f, std::sqrt(1.25f)}, Case{{1536, 2048}, 0.0f, 1536.0f / 1080.0f}, // a tablet
             Case{{1536, 2048}, 1.0f, 2048.0f / 1920.0f},
             Case{{1536, 2048}, 0.5f, std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f)},
             Case{{1536, 2048}, 7.0f, 2048.0f / 1920.0f}, // the blend is clamped
         }) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(CanvasScaler::ScaleFactorFor(c.screen, reference, c.match), c.expected, 1e-5f);
    }
}

TEST_F(UiLayoutTest, CanvasCoversTheScreenInReferenceUnits)
{
    Screen::SetSize(1080, 2400);
    // Matched on height, the scale is 2400 / 1920 = 1.25, so the canvas is 1080 / 1.25 = 864 units
    // wide and 1920 high. Rect() is measured from the pivot in the middle, hence the minimum at
    // (-432, -960), while ScreenRect() starts at the screen's corner.
    Canvas* canvas = MakeCanvas(0, 1.0f);
    EXPECT_NEAR(canvas->ScaleFactor(), 1.25f, 1e-5f);
    ExpectRectNear(RootOf(canvas)->Rect(), {{-432, -960}, {864, 1920}});
    ExpectRectNear(RootOf(canvas)->ScreenRect(), {{0, 0}, {1080, 2400}});
}

/// Where elements land on screen for a canvas made at the reference resolution, at that resolution
/// and at 720 x 1280 (the same layout scaled by 2/3).
TEST_F(UiLayoutTest, AnchorsPivotAndOffsetsPlaceElements)
{
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot;
        bool byOffsets;        // offsets below, else size delta and anchored position
        Vector2 first, second; // offsetMin, offsetMax or sizeDelta, anchoredPosition
        UiRect expected;       // in reference pixels
    };
    // With anchors apart, the size delta is added to the span between them. The top bar spans the
    // full 1080, so -40 leaves 1040 across, and 120 is its whole height as its anchors share one
    // y. Its pivot sits 10 below the middle of the top edge, at (540, 1910), which gives x from 20
    // to 1060 and y from 1790 to 1910.
    const Case cases[] = {
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, true, {0, 0}, {0, 0}, {{0, 0}, {1080, 1920}}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         true,
         {10, 20},
         {-30, -40},
         UiRect::FromMinMax({10, 20}, {1050, 1880})},
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         false,
         {200, 100},
         {0, 0},
         UiRect::FromMinMax({440, 910}, {640, 1010})},
        {"centred, moved, pivot top left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         false,
         {200, 100},
         {100, -50},
         UiRect::FromMinMax({640, 810}, {840, 910})},
        {"top right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         false,
         {150, 80},
         {-20, -20},
         UiRect::FromMinMax({910, 1820}, {1060, 1900})},
        {"bottom left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         false,
         {100, 100},
         {5, 5},
         UiRect::FromMinMax({5, 5}, {105, 105})},
        {"top bar",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         false,
         {-40, 120},
         {0, -10},
         UiRect::FromMinMax({20, 1790}, {1060, 1910})},
        {"right half",
         {0.5f, 0},
         {1, 1},
         {0.5f, 0.5f},
         true,
         {0, 100},
         {0, 0},
         UiRect::FromMinMax({540, 100}, {1080, 1920})},
    };
    for (Vector2 screen : {Vector2{1080, 1920}, Vector2{720, 1280}}) {
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        // Both screens have the same shape, so the width ratio alone scales the expected
        // rectangles on both axes. A screen of another shape would need its own expected values.
        const float scale = screen.x / 1080.0f;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << screen.x << "x" << screen.y);
            Canvas* canvas = MakeCanvas();
            RectTransform* rt = RectTransform::Create(c.name, RootOf(canvas));
            rt->SetAnchors(c.anchorMin, c.anchorMax);
            rt->SetPivot(c.pivot);
            if (c.byOffsets) {
                rt->SetOffsetMin(c.first);
                rt->SetOffsetMax(c.second);
                // The offsets are stored as a size and a position relative to the anchors or
                // derived from them, so reading both back after both are set shows that setting
                // the maximum left the minimum alone.
                EXPECT_TRUE(rt->OffsetMin() == c.first);
                EXPECT_TRUE(rt->OffsetMax() == c.second);
            } else {
                rt->SetSizeDelta(c.first);
                rt->SetAnchoredPosition(c.second);
            }
            const UiRect e = c.expected;
            ExpectRectNear(rt->ScreenRect(), {e.min * scale, e.size * scale}, 2e-3f);
            // Rect() stays in canvas units about the pivot, so it is the same on both screens: a
            // 200 x 100 element with pivot (0, 1) starts at (0, -100).
            ExpectRectNear(rt->Rect(), {-Vector2::Scale(c.pivot, e.size), e.size});
            // Each case makes its own canvas and no frame runs in this loop, so the old one is
            // removed at once.
            Object::DestroyImmediate(canvas->GetGameObject());
        }
    }
}

TEST_F(UiLayoutTest, NestedElementsFollowTheirParentsRectangle)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Element("panel", RootOf(canvas), {0, 0}, {200, 100});
    RectTransform* inset = RectTransform::Create("inset", panel);
    inset->SetStretch({0, 0}, {1, 1}, {10, 10}, {-10, -10});
    RectTransform* corner = Element("corner", inset, {0, 0}, {20, 20});
    corner->SetAnchors({1, 0}, {1, 0});
    // The panel covers x 440 to 640 and y 910 to 1010, and the inset takes 10 off each side. The
    // corner element is centred on the inset's bottom right, (630, 920), so it reaches 10 beyond
    // it.
    ExpectRectNear(inset->ScreenRect(), UiRect::FromMinMax({450, 920}, {630, 1000}));
    ExpectRectNear(corner->ScreenRect(), UiRect::FromMinMax({620, 910}, {640, 930}));

    // Growing the panel moves what hangs on its edges, before the next frame is asked.
    panel->SetSizeDelta({400, 100});
    ExpectRectNear(corner->ScreenRect(), UiRect::FromMinMax({720, 910}, {740, 930}));

    // So does a new parent.
    RectTransform* other = Element("other", RootOf(canvas), {-300, 0}, {100, 100});
    // With false the element keeps its offset from its anchors, not its place on screen: it is
    // centred on the bottom right of the new parent, (290, 910).
    corner->GetTransform()->SetParent(other->GetTransform(), false);
    ExpectRectNear(corner->ScreenRect(), UiRect::FromMinMax({280, 900}, {300, 920}));
}

TEST_F(UiLayoutTest, ScreenResizeRelaysOutOnTheNextFrame)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* corner = Element("corner", RootOf(canvas), {-20, -20}, {100, 50});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    // Lays everything out at the old size first, so that the next frame has to notice the new one.
    Frames(1);
    Screen::SetSize(720, 1280);
    Frames(1);
    // The far edges lie 20 + 100 = 120 units from the right and 20 + 50 = 70 from the top. At a
    // scale of 2/3 that is 80 and 46.7 pixels, so the rectangle starts at about (640, 1233.3).
    ExpectRectNear(corner->ScreenRect(), UiRect::FromMinMax({720 - 120 * 2 / 3.0f, 1280 - 70 * 2 / 3.0f},
                                                            {720 - 20 * 2 / 3.0f, 1280 - 20 * 2 / 3.0f}));
}

TEST_F(UiLayoutTest, MovingTheTransformMovesTheAnchoredPosition)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* corner = Element("corner", RootOf(canvas), {-20, -20}, {100, 50});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});

    // Placed by world position (a pop-up put under a screen point)...
    corner->GetTransform()->SetPosition({1000, 1800, 0});
    // The anchor is the top right corner, (1080, 1920), and the pivot now stands at (1000, 1800),
    // 80 to the left and 120 below. It is read before a frame runs; the frame after it must not
    // put the old position back.
    EXPECT_TRUE(corner->AnchoredPosition() == Vector2(-80, -120));
    Frames(1);
    ExpectRectNear(corner->ScreenRect(), UiRect::FromMinMax({900, 1750}, {1000, 1800}));

    // ... and kept relative to its anchors when the screen changes.
    Screen::SetSize(1080, 2400);
    Frames(1);
    // Matched on width, the scale stays 1 and the anchor rises to y 2400, so the top edge goes to
    // 2400 - 120 = 2280.
    ExpectRectNear(corner->ScreenRect(), UiRect::FromMinMax({900, 2230}, {1000, 2280}));
    EXPECT_TRUE(corner->AnchoredPosition() == Vector2(-80, -120));
}

TEST_F(UiLayoutTest, NothingIsRecomputedWhenNothingChanged)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Element("panel", RootOf(canvas), {0, 0}, {200, 100});
    RectTransform* child = Element("child", panel, {0, 0}, {20, 20});
    RectTransform* sibling = Element("sibling", RootOf(canvas), {0, 300}, {20, 20});
    Frames(2);
    const auto panelStamp = panel->LayoutStamp(), childStamp = child->LayoutStamp(),
               siblingStamp = sibling->LayoutStamp();
    // Watched besides the stamps, so that idle frames must leave the child's transform untouched
    // as well as its rectangle.
    const auto transformVersion = child->GetTransform()->Version();
    Frames(3);
    EXPECT_EQ(panel->LayoutStamp(), panelStamp);
    EXPECT_EQ(child->LayoutStamp(), childStamp);
    EXPECT_EQ(child->GetTransform()->Version(), transformVersion);

    // Moving the panel changes no rectangle; resizing it changes its own and its child's only.
    panel->SetAnchoredPosition({50, 0});
    Frames(1);
    EXPECT_EQ(panel->LayoutStamp(), panelStamp);
    panel->SetSizeDelta({300, 100});
    Frames(1);
    EXPECT_NE(panel->LayoutStamp(), panelStamp);
    // The child's own size and anchors did not change, but it is laid out from the panel's
    // rectangle, so it gets a new stamp too.
    EXPECT_NE(child->LayoutStamp(), childStamp);
    EXPECT_EQ(sibling->LayoutStamp(), siblingStamp);
}

TEST_F(UiLayoutTest, AFrameWithoutAChangeSkipsTheLayoutAndOneWithAChangeMissesNone)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Element("panel", RootOf(canvas), {0, 0}, {200, 100});
    RectTransform* corner = Element("corner", panel, {0, 0}, {20, 20});
    corner->SetAnchors({1, 0}, {1, 0});
    RectTransform* hidden = Element("hidden", panel, {0, 0}, {20, 20});
    hidden->SetAnchors({1, 1}, {1, 1});
    RectTransform* other = Element("other", RootOf(canvas), {-300, 0}, {100, 100});
    const std::vector<RectTransform*> elements = {RootOf(canvas), panel, corner, hidden, other};
    Frames(2);
    // Laying out what is laid out already changes nothing, so the next layout is skipped.
    const std::uint64_t settled = Transform::LayoutRevision();
    Frames(2);
    EXPECT_EQ(Transform::LayoutRevision(), settled);

    // Each change is read only through the transforms the layout writes (asking a rectangle for
    // its values would lay it out on the spot), then against a layout of everything.
    struct Case {
        const char* name;
        std::function<void()> before; // a frame runs after it, before the change
        std::function<void()> change;
    };
    // The cases run in order on the same elements, each starting from what the last one left. The
    // corner element is under "other" by the time that one is moved, so its position is checked
    // against the move as well.
    const Case cases[] = {
        {"a parent resized", [] {},
         [&] {
             panel->SetSizeDelta({300, 140});
         }},
        {"an element shown after its parent changed",
         [&] {
             hidden->GetGameObject()->SetActive(false);
             Frames(1);
             // Resized while the child is inactive: the panel's half size goes from 150 x 70 to
             // 200 x 80, so the child anchored at its top right has to be 50 further right and 10
             // higher once it is shown.
             panel->SetSizeDelta({400, 160});
         },
         [&] { hidden->GetGameObject()->SetActive(true); }},
        {"a new parent", [] {}, [&] { corner->GetTransform()->SetParent(other->GetTransform(), false); }},
        {"moved through its transform", [] {},
         [&] {
             other->GetTransform()->SetLocalPosition({10, 20, 0});
         }},
        {"the screen", [] {}, [] { Screen::SetSize(1080, 2400); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // Settles the preparation, so that the single frame after the change has only that change
        // to pick up.
        Frames(1);
        c.change();
        Frames(1);
        std::vector<Vector3> placed;
        for (const RectTransform* rt : elements) placed.push_back(rt->GetTransform()->Position());
        // Without this the Layout() call could be skipped like the idle frames above, and the
        // positions would be compared with themselves. An element the frame missed moves here and
        // fails the exact comparison.
        Transform::NoteLayoutChange();
        UiSystem::Current()->Layout();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            SCOPED_TRACE(elements[i]->GetGameObject()->Name());
            EXPECT_TRUE(elements[i]->GetTransform()->Position() == placed[i]);
        }
    }
}

TEST_F(UiLayoutTest, ScreenPointsConvertToAnchoredPositions)
{
    Screen::SetSize(720, 1280);
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Element("panel", RootOf(canvas), {100, 200}, {300, 300});
    // One unit inside the panel is now 2 * 2/3 = 4/3 pixels, so the conversion has to undo the
    // panel's own scale as well as the canvas's.
    panel->GetTransform()->SetLocalScale({2, 2, 1});
    RectTransform* marker = Element("marker", panel, {0, 0}, {10, 10});
    marker->SetAnchors({0, 1}, {0, 1});

    const Vector2 point{123, 456};
    // The marker's anchor, the panel's top left, is at about (226.7, 973.3) on screen. The point
    // lies 103.7 pixels left of it and 517.3 below, which in panel units is (-77.75, -388).
    marker->SetAnchoredPosition(UiSpace::ScreenToAnchoredPosition(marker, point));
    const Vector3 placed = marker->GetTransform()->Position();
    EXPECT_NEAR(placed.x, point.x, 1e-3f);
    EXPECT_NEAR(placed.y, point.y, 1e-3f);

    Vector2 local;
    // The point is outside the panel, whose lower left is near (226.7, 573.3), and the conversion
    // still succeeds; only Contains() asks whether a point is inside.
    ASSERT_TRUE(UiSpace::ScreenToLocal(panel, point, local));
    EXPECT_TRUE(UiSpace::Contains(panel, {360 + 100 * 2 / 3.0f, 640 + 200 * 2 / 3.0f}));
    EXPECT_FALSE(UiSpace::Contains(panel, {10, 10}));
}

TEST_F(UiLayoutTest, WorldPointsLandUnderTheSameScreenPoint)
{
    Screen::SetSize(720, 1280);
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->GetTransform()->SetPosition({0, 10, -10});
    camera->GetTransform()->SetEulerAngles({40, 20, 0});
    Canvas* canvas = MakeCanvas();
    RectTransform* popup = Element("popup", RootOf(canvas), {0, 0}, {80, 40});
    // Anchored away from the centre, at (144, 896) in pixels, so a result measured from the middle
    // of the canvas or from the screen's corner would miss.
    popup->SetAnchors({0.2f, 0.7f}, {0.2f, 0.7f});

    for (Vector3 world : {Vector3{0, 0, 0}, Vector3{3, 1, 5}, Vector3{-2, 0, 8}}) {
        SCOPED_TRACE(testing::Message() << world.x << "," << world.y << "," << world.z);
        Vector2 anchored;
        ASSERT_TRUE(UiSpace::WorldToAnchoredPosition(*camera, world, popup, anchored));
        popup->SetAnchoredPosition(anchored);
        const Vector3 screen = camera->WorldToScreenPoint(world);
        const Vector3 placed = popup->GetTransform()->Position();
        EXPECT_NEAR(placed.x, screen.x, 1e-2f);
        EXPECT_NEAR(placed.y, screen.y, 1e-2f);
    }
    Vector2 unchanged;
    // The point is 10 units back along z from the camera, whose turns of 40 and 20 degrees still
    // leave it facing towards positive z.
    EXPECT_FALSE(UiSpace::WorldToAnchoredPosition(*camera, {0, 10, -20}, popup, unchanged)); // behind the camera
}

} // namespace

/*
 * Builds the HUD from its JSON-style asset on a half-size screen and checks that layout, declared
 * values and a button binding come out as the asset states them. The fixture first puts the
 * fixture resources in place, then sets the screen size, then instantiates the asset, and the
 * tests share the resulting tree through one pointer. Paths lead from that root to an element, and
 * from the element to one of its components. Expected rectangles are written at the reference
 * resolution and halved before comparison. Tests that need screen rectangles or a tap run a frame
 * beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteFactory.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "tests/engine/assets_fixture.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;

namespace {

class AssetsUi : public uitest::UiTest {
protected:
    AssetsUi()
    {
        // Half the reference resolution: the scaler must halve everything the asset declares.
        Screen::SetSize(540, 960);
        // May come back null, and a constructor can't stop a test, so each test opens with
        // ASSERT_NE on the pointer before it walks the tree.
        hud = Instantiate("Assets/Hud");
    }

    // An empty path means the root itself, which Find is not asked for. A miss is recorded with
    // EXPECT, because ASSERT can't be used in a function that returns a value, so the null still
    // reaches the caller.
    Transform* At(const std::string& path) const
    {
        Transform* t = path.empty() ? hud->GetTransform() : hud->GetTransform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    // Passes a missing element on as null, so a caller can't tell it from an element without that
    // component except by the failure At has already recorded.
    template <typename T> T* Part(const std::string& path) const
    {
        Transform* t = At(path);
        return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
    }
    float PanelScale() const { return At("Panel")->LocalScale().x; }

    // Turns reference units into pixels of the 540 x 960 screen: the panel's (40, 300) to (1040,
    // 1720) becomes (20, 150) to (520, 860).
    static UiRect Halved(float xMin, float yMin, float xMax, float yMax)
    {
        return UiRect::FromMinMax({xMin * 0.5f, yMin * 0.5f}, {xMax * 0.5f, yMax * 0.5f});
    }

    /// Every object of the tree, depth first.
    static void Collect(Transform* t, std::vector<Transform*>& out)
    {
        out.push_back(t);
        for (Transform* child : t->Children()) Collect(child, out);
    }

    // A member, so that it is built before the constructor body runs and the asset can be found
    // when Instantiate asks for it.
    assetstest::ScopedFixtureResources resources;
    GameObject* hud = nullptr;
};

TEST_F(AssetsUi, LaysOutAsDeclaredUnderTheScaledCanvas)
{
    ASSERT_NE(hud, nullptr);
    Frames(1);
    struct Case {
        std::string path;
        UiRect screen; // at the reference resolution, halved for the 540 x 960 screen
    };
    // The numbers follow from one another. The panel's middle is at y = (300 + 1720) / 2 = 1010,
    // so the title's centre is at 1310. The timer's top, 1670, is 50 below the panel's top. The
    // button's 400 x 100 grows to 600 x 150 by its own scale, before the canvas halves it.
    const std::vector<Case> cases = {
        {"", Halved(0, 0, 1080, 1920)},
        {"Panel", Halved(40, 300, 1040, 1720)},        // stretched, with offsets from the edges
        {"Panel/Timer", Halved(440, 1470, 640, 1670)}, // top centre of the panel, pivot on top
        {"Panel/Title", Halved(90, 1230, 990, 1390)},  // stretched across, 300 above the middle
        {"Play", Halved(240, 80, 840, 230)},           // 400 x 100 at the bottom, scaled 1.5 by its transform
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto* rt = Part<RectTransform>(c.path);
        // Ends the test at the first missing rectangle, since the next line reads through the
        // pointer; the trace above names the path.
        ASSERT_NE(rt, nullptr);
        uitest::ExpectRectNear(rt->ScreenRect(), c.screen);
    }
    // 540 / 1080 and 960 / 1920 are both 0.5, so the result is the same whichever axis the scaler
    // goes by.
    EXPECT_FLOAT_EQ(Part<Canvas>("")->ScaleFactor(), 0.5f);
    EXPECT_EQ(Part<Canvas>("")->SortOrder(), 2);
}

TEST_F(AssetsUi, EachDeclaredRectangleIsTheOneItsTransformFollows)
{
    ASSERT_NE(hud, nullptr);
    std::vector<Transform*> all;
    // No frame has run yet, so the positions checked below must already be right when Instantiate
    // returns.
    Collect(hud->GetTransform(), all);
    for (Transform* t : all) {
        SCOPED_TRACE(t->GetGameObject()->Name());
        // Graphics and the canvas add a rectangle when they wake without one: the declared one
        // must be found, not doubled (the Timer lists its Image first).
        auto rects = t->GetGameObject()->GetComponents<RectTransform>();
        ASSERT_EQ(rects.size(), 1u);
        // The rule under test: a transform's local position is its anchor reference plus the
        // anchored offset, for the root as well as for nested elements.
        const Vector2 expected = rects[0]->AnchorReference() + rects[0]->AnchoredPosition();
        EXPECT_NEAR(t->LocalPosition().x, expected.x, 1e-3f);
        EXPECT_NEAR(t->LocalPosition().y, expected.y, 1e-3f);
    }
    EXPECT_TRUE(At("Play")->LocalScale() == Vector3(1.5f, 1.5f, 1.0f));
    // The image must hold the declared rectangle itself; one of its own would be laid out
    // separately from what the asset describes.
    EXPECT_EQ(Part<Image>("Panel/Timer")->GetRectTransform(), Part<RectTransform>("Panel/Timer"));
}

TEST_F(AssetsUi, ATemplateInstantiatedUnderAnElementIsPlacedInIt)
{
    ASSERT_NE(hud, nullptr);
    // The parent is given at creation, so the badge's anchors are resolved against the panel and
    // not against the canvas. The panel's corner is (1040, 1720); 10 in gives (1030, 1710), and
    // 100 x 60 back from there gives (930, 1650).
    GameObject* badge = Instantiate("Assets/Badge", At("Panel"));
    ASSERT_NE(badge, nullptr);
    Frames(1);
    // Top right of the panel, 10 in from both edges, 50 x 30 at scale 2.
    uitest::ExpectRectNear(badge->GetComponent<RectTransform>()->ScreenRect(), Halved(930, 1650, 1030, 1710));
    EXPECT_EQ(badge->GetComponents<RectTransform>().size(), 1u);
}

TEST_F(AssetsUi, GraphicsAndControlsTakeTheirDeclaredValues)
{
    ASSERT_NE(hud, nullptr);
    auto* timer = Part<Image>("Panel/Timer");
    ASSERT_NE(timer, nullptr);
    // Compares with what the factory returns for the same arguments, so a repeated call must yield
    // an equal sprite.
    EXPECT_EQ(timer->GetSprite(), SpriteFactory::Circle(128));
    EXPECT_EQ(timer->Type(), ImageType::Filled);
    EXPECT_EQ(timer->GetFillMethod(), FillMethod::Radial360);
    EXPECT_EQ(timer->FillOrigin(), 2);
    EXPECT_FALSE(timer->FillClockwise());
    EXPECT_FLOAT_EQ(timer->FillAmount(), 0.25f);
    EXPECT_TRUE(timer->PreserveAspect());
    EXPECT_FALSE(timer->RaycastTarget());

    auto* title = Part<Text>("Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Level 3");
    EXPECT_EQ(title->FontSize(), 80);
    EXPECT_TRUE(title->Bold());
    EXPECT_EQ(title->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_TRUE(title->OutlineColor() == Color::Black());
    EXPECT_FLOAT_EQ(title->OutlineWidth(), 2.0f);
    EXPECT_FALSE(title->Wrap());
    EXPECT_TRUE(title->BestFit());
    EXPECT_EQ(title->BestFitMinSize(), 20);
    EXPECT_EQ(title->BestFitMaxSize(), 80);

    auto* play = Part<Button>("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->TargetGraphic(), Part<Image>("Play"));
    EXPECT_EQ(Part<Image>("Play")->Type(), ImageType::Sliced);
    EXPECT_EQ(Part<Image>("Play")->GetSprite(), SpriteFactory::RoundedRect(64, 48, 16.0f));
    // Colour bytes become fractions: 0xC0 is 192 / 255, about 0.753, and 0x80 about 0.502.
    // Neighbouring byte values lie 0.0039 apart, so the tolerance still tells them from each
    // other.
    EXPECT_NEAR(play->Tints().pressed.r, 0xC0 / 255.0f, 1e-3f);
    EXPECT_NEAR(play->Tints().disabled.a, 0x80 / 255.0f, 1e-3f);
    // The one listener comes from the asset, as the test adds none; the tap test below depends on
    // it.
    EXPECT_EQ(play->onClick.ListenerCount(), 1u);

    auto* animator = Part<UiAnimator>("Panel");
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->clips.size(), 2u);
    // Looked up by name, so the order of the two clips in the asset doesn't matter here.
    const UiClip* out = animator->FindClip("Out");
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->unscaled);
    ASSERT_EQ(out->tracks.size(), 1u);
    EXPECT_EQ(out->tracks[0].property, UiTrackProperty::Alpha);
    EXPECT_TRUE(out->tracks[0].fromCurrent);
    EXPECT_EQ(out->tracks[0].ease, Ease::InBack);
}

TEST_F(AssetsUi, TappingTheButtonPlaysTheInClipOfAnotherObject)
{
    ASSERT_NE(hud, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
    // The tap is given in screen pixels: the button's centre at (540, 155) in reference units is
    // (270, 77.5) here. The frame run before it lets the layout settle.
    Tap(Part<RectTransform>("Play")->ScreenRect().Center());
    EXPECT_EQ(Part<UiAnimator>("Panel")->CurrentClip(), "In");
    // The clip's first value is applied at once, before a further frame runs, so the panel doesn't
    // show a moment at full size.
    EXPECT_FLOAT_EQ(PanelScale(), 0.0f);
    Frames(15);
    EXPECT_NEAR(PanelScale(), 0.5f, 1e-3f); // linear over 0.5 s
    // Thirty frames in all make up the 0.5 s. The end value must be exact, and the animator must
    // have stopped by itself.
    Frames(15);
    EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
    EXPECT_FALSE(Part<UiAnimator>("Panel")->IsPlaying());
}

} // namespace

/*
 * Checks how a Padinator shifts or insets a UI element when the conditions of its pad hold, and
 * how it goes back to the original layout. The fixture forces the tablet flag on, and its Element
 * helper builds an element under a canvas, swaps in a single pad while the object is inactive,
 * then activates it so the pad is applied. The tests read the resulting position or offsets
 * through rect.
 */
#include <gtest/gtest.h>

#include "bridge/native/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/Padinator.h"
#include "framework/ui/iPhoneX.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using Tandem::Padinator;

class PadinatorTest : public testsupport::EngineTest {
protected:
    PadinatorTest()
    {
        // Reset in the destructor, so the forced value does not reach later tests.
        Device::isTablet = true;
        canvas = RectTransform::Create("Canvas");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
    }
    ~PadinatorTest() override { Device::isTablet.reset(); }

    /// An element with the given anchors, laid out, and a padinator with one pad on "Tablet".
    Padinator* Element(Vector2 anchorMin, Vector2 anchorMax, float top, float bottom,
                       const std::string& condition = "Tablet", bool negate = false)
    {
        // A further call in the same test makes a new element and points rect at it.
        rect = RectTransform::Create("Element", canvas);
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetAnchoredPosition({10, 100});
        if (anchorMin != anchorMax) {
            // With split anchors the offsets decide the layout: 40 in from the lower anchor, 60 in
            // from the upper one. They come after the anchored position, which they replace.
            rect->SetOffsetMin({5, 40});
            rect->SetOffsetMax({-5, -60});
        }
        // Inactive while the pads are swapped, so the component is first enabled with the test's
        // pad and not its default one.
        rect->GetGameObject()->SetActive(false);
        auto* pad = rect->GetGameObject()->AddComponent<Padinator>();
        pad->pads.clear();
        Padinator::Pad p;
        p.top = top;
        p.bottom = bottom;
        Padinator::ConditionInfo info;
        info.propertyName = condition;
        info.negate = negate;
        p.conditions.push_back(info);
        pad->pads.push_back(p);
        rect->GetGameObject()->SetActive(true); // enabled: applied
        return pad;
    }

    RectTransform* canvas = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(PadinatorTest, TheDefaultPadNeedsANotchThisSystemNeverHas)
{
    rect = RectTransform::Create("Element", canvas);
    rect->SetAnchoredPosition({10, 100});
    auto* pad = rect->GetGameObject()->AddComponent<Padinator>();
    ASSERT_EQ(pad->pads.size(), 1u);
    EXPECT_EQ(pad->pads[0].bottom, 85.0f);
    EXPECT_EQ(pad->pads[0].ToString(), "Is iPhoneX");
    EXPECT_FALSE(pad->pads[0].Accept());
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{10, 100}));
}

TEST_F(PadinatorTest, APointAnchoredElementMovesByBottomMinusTop)
{
    // The shift is bottom minus top: 100 + (50 - 20) = 130, and x keeps its 10.
    Element({0.5f, 0.5f}, {0.5f, 0.5f}, 20, 50);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{10, 130}));
    EXPECT_TRUE(LogSink().Contains("<color=blue>[Element] Apply 'Is Tablet'</color>"));
}

TEST_F(PadinatorTest, AFullHeightStretchedElementIsInsetAtBothEdges)
{
    // The bottom edge rises by 50 (40 to 90) and the top edge drops by 20 (-60 to -80), so the
    // element gets shorter.
    Element({0, 0}, {1, 1}, 20, 50);
    EXPECT_EQ(rect->OffsetMin(), (Vector2{5, 90}));
    EXPECT_EQ(rect->OffsetMax(), (Vector2{-5, -80}));
}

TEST_F(PadinatorTest, APartlyStretchedElementMovesAsAWhole)
{
    // Both offsets move by 50 - 20 = 30 (40 to 70, -60 to -30), so the height stays the same.
    Element({0, 0.2f}, {1, 0.8f}, 20, 50);
    EXPECT_EQ(rect->OffsetMin(), (Vector2{5, 70}));
    EXPECT_EQ(rect->OffsetMax(), (Vector2{-5, -30}));
}

TEST_F(PadinatorTest, ApplyingAgainStartsFromTheOriginalLayoutAndRestoreGoesBack)
{
    Padinator* pad = Element({0.5f, 0.5f}, {0.5f, 0.5f}, 20, 50);
    // Two more applications follow, by re-enabling and by a direct call. If they built on the
    // current position, y would reach 190 instead of 130.
    rect->GetGameObject()->SetActive(false);
    rect->GetGameObject()->SetActive(true);
    pad->ApplyNewResolution();
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{10, 130}));
    pad->Restore();
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{10, 100}));
}

TEST_F(PadinatorTest, ConditionsNegateOrAreSkippedWhenUnknown)
{
    struct Case {
        std::string condition;
        bool negate;
        bool tablet;
        float y;
        std::string text;
    };
    // A y of 130 means the pad was accepted, 100 that it was refused. BannerAds holds here, so
    // only its negated form is refused. Foldable is no known fact: it is skipped, and the pad
    // applies as if it had no condition.
    const std::vector<Case> cases{
        {"Tablet", false, false, 100, "Is Tablet"},       {"Tablet", true, false, 130, "Not Tablet"},
        {"Tablet", true, true, 100, "Not Tablet"},        {"BannerAds", true, true, 100, "Not Has BannerAds"},
        {"BannerAds", false, true, 130, "Has BannerAds"}, {"Foldable", false, true, 130, "Is Foldable"},
        {"Android", false, true, 100, "Is Android"},
    };
    for (const Case& c : cases) {
        // Must be set before Element, which evaluates the conditions as it activates the object.
        Device::isTablet = c.tablet;
        Padinator* pad = Element({0.5f, 0.5f}, {0.5f, 0.5f}, 20, 50, c.condition, c.negate);
        EXPECT_EQ(rect->AnchoredPosition().y, c.y) << c.text;
        EXPECT_EQ(pad->pads[0].ToString(), c.text);
    }
}

TEST_F(PadinatorTest, TheFactsAreListedByName)
{
    EXPECT_EQ(Padinator::Conditions::Names(),
              (std::vector<std::string>{"Android", "iOS", "iPhoneX", "Tablet", "BannerAds"}));
    // The lookup is case-sensitive, and an unknown name gives null.
    EXPECT_EQ(Padinator::Conditions::Property("tablet"), nullptr);
    ASSERT_NE(Padinator::Conditions::Property("Tablet"), nullptr);
}

TEST_F(PadinatorTest, TheNotchOverlayHidesItself)
{
    // No frame is run: adding the component to an active object is enough to switch that object
    // off.
    auto* overlay = engine::GameObject::Create("Notch")->AddComponent<Tandem::iPhoneX>();
    EXPECT_FALSE(overlay->GetGameObject()->ActiveSelf());
}

} // namespace

// The ad screen drawn by the UI: close button timing, the rewarded countdown, taps, the banner strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/sdk/UiAdOverlay.h"
#include "tests/engine/ui_fixture.h"

namespace {

class UiAdOverlayTest : public uitest::UiTest {
protected:
    UiAdOverlayTest() { overlay = engine::GameObject::Create("AdNetwork")->AddComponent<UiAdOverlay>(); }

    // All three handlers write to one list, so a test can check order as well as occurrence, such
    // as "completed" before "closed".
    AdOverlayHandlers Recording()
    {
        AdOverlayHandlers h;
        h.clicked = [this] { seen.push_back("clicked"); };
        h.completed = [this] { seen.push_back("completed"); };
        h.closed = [this] { seen.push_back("closed"); };
        return h;
    }
    // Sets only the format and title. The 3 s close delay and the 5 s video seen in the countdown
    // texts are the request's defaults.
    static AdShowRequest Ad(AdShowRequest::Format format)
    {
        AdShowRequest ad;
        ad.format = format;
        ad.title = "Sponsor";
        return ad;
    }
    // Taps the screen position and does not call the part directly, so whatever lies on top there
    // receives the tap. The frame comes first because the rectangle is only right after layout.
    void TapOn(engine::Component* part)
    {
        Frames(1); // lay out
        Tap(part->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect().Center());
    }
    // Asks about the whole hierarchy, so a button under a hidden parent also counts as not shown.
    bool CloseShown() const { return overlay->CloseButton()->GetGameObject()->ActiveInHierarchy(); }

    UiAdOverlay* overlay = nullptr;
    std::vector<std::string> seen;
};

TEST_F(UiAdOverlayTest, InterstitialOffersCloseOnlyAfterItsDelay)
{
    overlay->ShowInterstitial(Ad(AdShowRequest::Format::Interstitial), Recording());
    Frames(1);
    EXPECT_TRUE(overlay->IsShowing());
    EXPECT_FALSE(CloseShown());
    EXPECT_EQ(overlay->CountdownText(), "You can close this in 3 s");
    TapOn(overlay->AdBody());
    Seconds(2.0);
    // Slightly less than 1 s is left by now and the text still says 1: the countdown rounds up, so
    // it does not show 0 while the player must wait.
    EXPECT_EQ(overlay->CountdownText(), "You can close this in 1 s");
    Seconds(1.1);
    ASSERT_TRUE(CloseShown());
    EXPECT_TRUE(overlay->IsShowing()) << "the player closes it, not the clock";
    EXPECT_TRUE(Events().IsPointerOverGameObject(0)) << "the ad takes the taps meant for the game";
    TapOn(overlay->CloseButton());
    EXPECT_FALSE(overlay->IsShowing());
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "closed"}));
}

TEST_F(UiAdOverlayTest, RewardedCountdownPaysAtItsEndAndNotWhenClosedEarly)
{
    overlay->ShowRewarded(Ad(AdShowRequest::Format::Rewarded), Recording());
    Frames(1);
    EXPECT_TRUE(CloseShown()) << "a rewarded video can be left at any time";
    EXPECT_EQ(overlay->CountdownText(), "Reward in 5 s");
    // Leaves at 2 s of 5, which must give "closed" alone, with no "completed" before it.
    Seconds(2.0);
    TapOn(overlay->CloseButton());
    EXPECT_EQ(seen, std::vector<std::string>{"closed"});

    seen.clear();
    overlay->ShowRewarded(Ad(AdShowRequest::Format::Rewarded), Recording());
    // Past the 5 s end the reward is reported at once, but the ad stays up until the player taps
    // close.
    Seconds(5.1);
    EXPECT_EQ(seen, std::vector<std::string>{"completed"});
    EXPECT_EQ(overlay->CountdownText(), "Reward earned! Close to go on");
    TapOn(overlay->CloseButton());
    EXPECT_EQ(seen, (std::vector<std::string>{"completed", "closed"}));
}

TEST_F(UiAdOverlayTest, BannerStripSitsAtTheEdgeItWasAskedForAndTakesTaps)
{
    int clicks = 0;
    overlay->ShowBanner(BannerPlacement::Bottom, [&] { ++clicks; });
    Frames(1);
    auto* strip = overlay->BannerStrip()->GetGameObject()->GetComponent<engine::RectTransform>();
    // The rectangle is given as position and size with y growing upwards: the bottom strip starts
    // at 0 and the top one at 1920 minus its height.
    uitest::ExpectRectNear(strip->ScreenRect(), engine::UiRect({0, 0}, {1080, UiAdOverlay::BannerHeight}));
    TapOn(overlay->BannerStrip());
    EXPECT_EQ(clicks, 1);

    // Asking again moves the existing strip; the pointer taken above is used to check the new
    // place.
    overlay->ShowBanner(BannerPlacement::Top, [&] { ++clicks; });
    Frames(1);
    uitest::ExpectRectNear(strip->ScreenRect(),
                           engine::UiRect({0, 1920 - UiAdOverlay::BannerHeight}, {1080, UiAdOverlay::BannerHeight}));
    overlay->HideBanner();
    EXPECT_FALSE(overlay->BannerStrip()->GetGameObject()->ActiveInHierarchy());
}

// A full-screen ad covers everything, the banner strip included: a tap where the banner is lands on
// the ad, and the ad draws after the banner.
TEST_F(UiAdOverlayTest, AFullScreenAdCoversTheBanner)
{
    for (const auto format : {AdShowRequest::Format::Interstitial, AdShowRequest::Format::Rewarded}) {
        int bannerClicks = 0;
        seen.clear();
        overlay->ShowBanner(BannerPlacement::Bottom, [&] { ++bannerClicks; });
        overlay->ShowInterstitial(Ad(format), Recording());
        // Aims at the banner's centre, where the ad now lies on top, so the click has to be
        // recorded by the ad's handler.
        TapOn(overlay->BannerStrip());
        EXPECT_EQ(bannerClicks, 0) << "the banner took a tap through the ad";
        EXPECT_EQ(seen, std::vector<std::string>{"clicked"});
        // Among siblings the later one is drawn over the earlier, so the ad body needs the higher
        // index.
        EXPECT_GT(overlay->AdBody()->GetTransform()->GetSiblingIndex(),
                  overlay->BannerStrip()->GetTransform()->GetSiblingIndex());
        // Takes both down so that the second format starts from a clear screen, and before
        // bannerClicks, which the banner's handler refers to, goes out of scope.
        overlay->Close();
        overlay->HideBanner();
    }
}

} // namespace

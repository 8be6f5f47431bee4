// The whole way down and back: facade, network adapter, simulated network and headless screen.
#include <gtest/gtest.h>

#include "services/ads/InterstitialTrigger.h"
#include "services/ads/IronSourceMediation.h"
#include "services/ads/sdk/AdNetwork.h"
#include "services/ads/sdk/AdNetworkHost.h"
#include "services/ads/sdk/HeadlessAdOverlay.h"
#include "tests/services/AdsTestSupport.h"

namespace {

using adstest::AdsTest;
using adstest::wallSeconds;

// Runs the real adapter on a simulated network with fixed timing, so that the tests can step time
// with Seconds and know when a load or a show must be over. They ask through Mediation at the top
// and look at the headless screen at the bottom.
class AdsFlowTest : public AdsTest {
protected:
    AdsFlowTest()
    {
        AdNetworkOptions options;
        options.fillRate = 1.0f;
        options.latency = 1.0f;
        // The options go in before Initialize because start-up already asks for ads; with 1 s of
        // latency they are there after the 1.2 s the tests wait.
        network.Configure(options);
        Mediation::Initialize(std::make_unique<IronSourceMediation>(network));
        for (AdNetworkHost* host : engine->FindObjectsOfType<AdNetworkHost>())
            if (host->Network() == &network) screen = dynamic_cast<HeadlessAdOverlay*>(host->Overlay());
    }
    // The facade's adapter drives this network, so it goes first.
    ~AdsFlowTest() override { Mediation::Reset(); }

    AdNetwork network;
    HeadlessAdOverlay* screen = nullptr;
};

TEST_F(AdsFlowTest, SecondChanceVideoThenPacedInterstitial)
{
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Mediation::SdkInitialized());
    EXPECT_FALSE(Mediation::IsRewardedAvailable());
    Seconds(1.2);
    ASSERT_TRUE(Mediation::IsRewardedAvailable());

    int completes = 0;
    int notCompletes = 0;
    ASSERT_TRUE(Mediation::ShowRewardedVideo(
        Mediation::VideoHandler::Type::SecondChance, [&] { ++completes; }, [&] { ++notCompletes; }));
    // After 4.5 s the video still runs and nothing is paid; by 5.5 s it has ended and the caller
    // has been told.
    Seconds(4.5);
    EXPECT_TRUE(screen->IsShowing());
    EXPECT_EQ(completes, 0);
    Seconds(1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(notCompletes, 0);
    EXPECT_EQ(Mediation::WatchVideoCount(), 1);
    EXPECT_TRUE(SessionSettings::AppPausedByAds);

    // The trigger puts the banner up; the interstitial loaded at start-up.
    auto* trigger = engine::GameObject::Create("Trigger")->AddComponent<InterstitialTrigger>();
    Seconds(0.1);
    EXPECT_TRUE(screen->IsBannerShown());
    EXPECT_EQ(screen->BannerPlacementShown(), BannerPlacement::Bottom);

    int finals = 0;
    wallSeconds += 10.0;
    trigger->Show(1, Mediation::InterstitialEvent::GameWon, "", [&] { ++finals; });
    EXPECT_EQ(finals, 1) << "10 s after a reward: too soon";
    // 10 + 15 = 25 s after the reward the 20 s interval is over, so this call shows the ad and
    // holds its callback back, whereas the first ran it before returning.
    wallSeconds += 15.0;
    trigger->Show(2, Mediation::InterstitialEvent::GameWon, "", [&] { ++finals; });
    EXPECT_EQ(finals, 1);
    Seconds(2.5);
    EXPECT_TRUE(screen->IsShowing());
    Seconds(1.0);
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_EQ(finals, 2) << "the game goes on when the interstitial is closed";
    EXPECT_EQ(Mediation::WatchInterstitialCount(), 1);
    Seconds(1.5);
    EXPECT_TRUE(Mediation::IsInterstitialAvaliable()) << "the next one was asked for at the close";
}

TEST_F(AdsFlowTest, VideoClosedEarlyDoesNotRevive)
{
    Seconds(1.2);
    int completes = 0;
    int notCompletes = 0;
    Mediation::ShowRewardedVideo(
        Mediation::VideoHandler::Type::SecondChance, [&] { ++completes; }, [&] { ++notCompletes; });
    // 2 s is well short of the video's end, so no reward has come when the close is pressed.
    Seconds(2.0);
    ASSERT_TRUE(screen->PressClose());
    Seconds(0.2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(notCompletes, 1);
    EXPECT_EQ(Mediation::WatchVideoCount(), 0);
}

} // namespace

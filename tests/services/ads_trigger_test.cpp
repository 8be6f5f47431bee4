// The interstitial trigger and the rewarded-availability listener.
#include <gtest/gtest.h>

#include <vector>

#include "framework/events/EventDispatcher.h"
#include "services/ads/InterstitialTrigger.h"
#include "services/ads/VideoListener.h"
#include "tests/services/AdsTestSupport.h"

namespace {

using adstest::AdsTest;
using adstest::ScriptedMediation;
using adstest::wallSeconds;
using Event = Mediation::InterstitialEvent;

// Starts from a state in which an interstitial may be shown: an ad is ready and the interval has
// passed. Each test then takes away the one condition it is about.
class InterstitialTriggerTest : public AdsTest {
protected:
    InterstitialTriggerTest() : ads(StartScripted())
    {
        ads.interstitialReady = true;
        wallSeconds += 60.0; // past the first interval
    }
    InterstitialTrigger* MakeTrigger()
    {
        return engine::GameObject::Create("Trigger")->AddComponent<InterstitialTrigger>();
    }

    ScriptedMediation& ads;
};

TEST_F(InterstitialTriggerTest, OnlyTheFirstTriggerLivesAndPutsTheBannerUp)
{
    InterstitialTrigger* first = MakeTrigger();
    // Held through a Ref because the object is expected to be destroyed: the Ref then tests false,
    // where a raw pointer would dangle.
    engine::Ref<InterstitialTrigger> second = MakeTrigger();
    Frames(1);
    EXPECT_EQ(InterstitialTrigger::Instance(), first);
    EXPECT_FALSE(second) << "the copy removed itself";
    EXPECT_EQ(ads.bannerShows, 1);
    EXPECT_EQ(first->GetGameObject()->GetScene(), engine.get()->Scenes().PersistentScene());
}

TEST_F(InterstitialTriggerTest, ShowRunsFinalAtOnceWhenTheRuleDenies)
{
    InterstitialTrigger* trigger = MakeTrigger();
    int finals = 0;
    // With the start stage at 5, stage 2 is denied and stage 5 is allowed, so the limit itself
    // counts as reached. A denied caller gets its final callback inside the call, with no ad to
    // wait for.
    Mediation::SetInterstitialStartStage(5);
    trigger->Show(2, Event::GameLost, "", [&] { ++finals; });
    EXPECT_EQ(finals, 1);
    EXPECT_EQ(ads.interstitialShows, 0);

    trigger->Show(5, Event::GameWon, "", [&] { ++finals; });
    EXPECT_EQ(ads.interstitialShows, 1);
    EXPECT_EQ(finals, 1) << "waits for the close";
    ads.OnInterstitialDismissed("");
    // The final callback is checked only after the drain, once the dismissal has been worked
    // through.
    Drain();
    EXPECT_EQ(finals, 2);
}

TEST_F(InterstitialTriggerTest, DelayShowTwiceShowsOneInterstitialForTheLaterCaller)
{
    InterstitialTrigger* trigger = MakeTrigger();
    trigger->delay = 1.0f;
    std::vector<int> finals;
    trigger->DelayShow(1, Event::GameWon, "", [&] { finals.push_back(1); });
    Seconds(0.5);
    trigger->DelayShow(1, Event::GameWon, "", [&] { finals.push_back(2); });
    // The first wait would have ended at 1.0 s; the second began at 0.5 s and ends at 1.5 s. At
    // 1.25 s nothing may have been shown, and by 1.75 s exactly one ad has.
    Seconds(0.75);
    EXPECT_EQ(ads.interstitialShows, 0) << "the first wait was stopped; the second has not ended yet";
    Seconds(0.5);
    EXPECT_EQ(ads.interstitialShows, 1);
    ads.OnInterstitialDismissed("");
    // Extra time in which a first wait that was still alive would show a second ad or run its own
    // callback.
    Seconds(2.0);
    EXPECT_EQ(ads.interstitialShows, 1);
    EXPECT_EQ(finals, std::vector<int>{2});
}

TEST_F(InterstitialTriggerTest, InterstitialShownDuringTheWaitSendsTheDelayedCallerOn)
{
    InterstitialTrigger* trigger = MakeTrigger();
    int delayedFinal = 0;
    trigger->DelayShow(1, Event::GameLost, "", [&] { ++delayedFinal; });
    Mediation::TriggerInterstitialEvent(1, Event::GameLost, "", nullptr);
    EXPECT_EQ(ads.interstitialShows, 1);
    // Makes an ad available again, so the delayed show is not held back merely for want of one.
    // Its caller must still be sent on, or the game would stay stuck waiting.
    ads.interstitialReady = true;
    Seconds(1.1);
    EXPECT_EQ(delayedFinal, 1);
    EXPECT_EQ(ads.interstitialShows, 1);
}

TEST_F(InterstitialTriggerTest, DelayShowDeniedRunsFinalAtOnce)
{
    InterstitialTrigger* trigger = MakeTrigger();
    // The fixture moved the clock on by 60 s; taking 50 back leaves 10 s, too soon for an
    // interstitial. The final callback then has to run inside DelayShow, as no frame passes before
    // the check.
    wallSeconds -= 50.0; // 10 s after start-up
    int finals = 0;
    trigger->DelayShow(1, Event::GameWon, "", [&] { ++finals; });
    EXPECT_EQ(finals, 1);
}

// --- VideoListener ---------------------------------------------------------------------------------

class VideoListenerTest : public AdsTest {
protected:
    VideoListenerTest() : ads(StartScripted())
    {
        object = engine::GameObject::Create("Offer");
        // Made inactive before the component is added, so both handlers below are in place before
        // the listener reads its first value. Each test activates it when ready.
        object->SetActive(false);
        listener = object->AddComponent<VideoListener>();
        listener->listener.AddListener([this](const bool& v) { heard.push_back(v); });
        listener->OnDataChangedEvent().Add(
            VideoListener::DataChangedEvent::Handler::Bind<&VideoListenerTest::OnData>(this));
    }
    // The handler is bound to this fixture, so it is taken off before the fixture goes. Remove is
    // given an equal handler built from the same method and object.
    ~VideoListenerTest() override
    {
        listener->OnDataChangedEvent().Remove(
            VideoListener::DataChangedEvent::Handler::Bind<&VideoListenerTest::OnData>(this));
    }
    void OnData(Tandem::IDataProvider* provider, const engine::Value& data)
    {
        // The cast converts to the interface base first, since its address may differ from that of
        // the component.
        EXPECT_EQ(provider, static_cast<Tandem::IDataProvider*>(listener));
        const bool* value = data.Get<bool>();
        // Stops before the dereference below if the data holds something other than a bool.
        ASSERT_NE(value, nullptr);
        bound.push_back(*value);
    }
    // The event is sent without a value; the listener has to read the current availability itself,
    // so tests set rewardedReady first.
    void Changed() { EventDispatcher::Instance().Dispatch(Tandem::EventType::IncentivizedAvailabilityChanged); }

    ScriptedMediation& ads;
    engine::GameObject* object = nullptr;
    VideoListener* listener = nullptr;
    std::vector<bool> heard;
    std::vector<bool> bound;
};

TEST_F(VideoListenerTest, NotifiesEachRealChangeOnceAndTheFirstValueAlways)
{
    object->SetActive(true);
    EXPECT_EQ(heard, std::vector<bool>{false}) << "the first value notifies even when false";
    Changed();
    EXPECT_EQ(heard.size(), 1u) << "no change, nobody hears";
    ads.rewardedReady = true;
    Changed();
    ads.rewardedReady = false;
    Changed();
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
    // The event listeners and the data binding must hear the same values in the same order.
    EXPECT_EQ(bound, heard);
    EXPECT_EQ(listener->GetDataType().kind, engine::TypeKind::Bool);
}

TEST_F(VideoListenerTest, FollowsOnlyWhileEnabledAndRereadsWhenEnabledAgain)
{
    object->SetActive(true);
    listener->SetEnabled(false);
    ads.rewardedReady = true;
    Changed();
    // While disabled it missed the event and keeps the old value; enabling it reads the new one
    // and notifies without another event.
    EXPECT_FALSE(listener->Available());
    listener->SetEnabled(true);
    EXPECT_TRUE(listener->Available());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(*listener->GetData().Get<bool>());
}

} // namespace

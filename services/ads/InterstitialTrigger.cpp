/*
 * Puts Mediation's pacing rule in front of an end-of-level request, then shows at once or through
 * a single waiting routine. A denied request runs `final` straight away and leaves an already
 * waiting routine alone.
 */
#include "services/ads/InterstitialTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

REFLECT_TYPE(InterstitialTrigger, engine::Component) { type.Field("delay", &InterstitialTrigger::delay); }

void InterstitialTrigger::Awake()
{
    if (instance) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    instance = this;
    Mediation::ShowBanner(Mediation::BannerPosition::BottomCenter);
    engine::Object::DontDestroyOnLoad(GetGameObject());
}

void InterstitialTrigger::Show(int level, Mediation::InterstitialEvent evnt, const std::string& data,
                               std::function<void()> final)
{
    if (Mediation::ShouldShowInterstitialAds(level, evnt, data)) {
        // Cancels a waiting DelayShow, which would otherwise ask for another interstitial after
        // this one.
        delayRoutine.Stop();
        Mediation::TriggerInterstitialEvent(level, evnt, data, std::move(final));
    } else if (final) {
        final();
    }
}

void InterstitialTrigger::DelayShow(int level, Mediation::InterstitialEvent evnt, const std::string& data,
                                    std::function<void()> final)
{
    if (Mediation::ShouldShowInterstitialAds(level, evnt, data)) {
        delayRoutine.Stop();
        delayRoutine = StartRoutine(ShowLater(level, evnt, data, std::move(final)));
    } else if (final) {
        final();
    }
}

// `data` and `final` are taken by value because the caller's string may be gone when the wait
// ends.
engine::Routine InterstitialTrigger::ShowLater(int level, Mediation::InterstitialEvent evnt, std::string data,
                                               std::function<void()> final)
{
    co_await engine::WaitSeconds{delay};
    // Done waiting: Show must not stop this routine while it runs.
    delayRoutine = {};
    // The rule is asked again: an interstitial shown meanwhile sends the game straight on.
    Show(level, evnt, data, std::move(final));
}

#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "services/ads/Mediation.h"

/// The end-of-level screens' way to an interstitial, at once or after a short wait. One lives for
/// the whole run of the app (a later copy removes itself), and it puts the banner up once.
class InterstitialTrigger : public engine::Component {
public:
    const char* TypeName() const override { return "InterstitialTrigger"; }

    /// The one live trigger, or none.
    static InterstitialTrigger* Instance() { return instance.Get(); }

    /// Asks the pacing rule; when it allows, the facade shows an interstitial (running `final` when
    /// it is closed) or runs `final` at once. When it denies, `final` runs before Show returns.
    void Show(int level, Mediation::InterstitialEvent evnt, const std::string& data, std::function<void()> final);
    /// The same after `delay` seconds of game time; a newer request replaces a waiting one.
    void DelayShow(int level, Mediation::InterstitialEvent evnt, const std::string& data, std::function<void()> final);

    /// Seconds of game time DelayShow waits.
    float delay = 1.0f;

protected:
    void Awake() override;

private:
    engine::Routine ShowLater(int level, Mediation::InterstitialEvent evnt, std::string data,
                              std::function<void()> final);

    engine::RoutineHandle delayRoutine;
    static inline engine::Ref<InterstitialTrigger> instance;
};

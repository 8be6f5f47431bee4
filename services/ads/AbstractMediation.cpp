/*
 * Turns ad callbacks into a log line and an event raised later through MainThreadExecutor. Each
 * On... handler logs at once, on the thread that called it, then queues a closure that raises the
 * matching member of the shared Events object. The closures hold that object weakly and never
 * touch the mediation itself, so one that runs after the events are gone does nothing.
 */
#include "services/ads/AbstractMediation.h"

#include "bridge/exec/MainThreadExecutor.h"
#include "engine/log/Log.h"

AbstractMediation::AbstractMediation() : events(std::make_shared<Events>()) {}

std::string AbstractMediation::Line(std::string_view method, std::string_view format,
                                    const std::vector<engine::FormatArg>& args) const
{
    // The raw pattern is the fallback: it stays as the message when formatting yields nothing.
    // Without arguments it is not parsed at all, so handlers can pass an ad unit as the format and
    // braces in it stay as they are. With AdapterName() "X", method "OnInterstitialLoadFailed" and
    // arguments "a" and 3, the line reads "X.OnInterstitialLoadFailed: a, error = 3".
    std::string message(format);
    if (!args.empty()) {
        if (auto filled = engine::TryFormatPattern(format, args)) message = std::move(*filled);
    }
    std::string line = AdapterName();
    line += '.';
    line += method;
    line += ": ";
    line += message;
    return line;
}

void AbstractMediation::Log(std::string_view method, std::string_view format,
                            const std::vector<engine::FormatArg>& args) const
{
    engine::Log::Info(Line(method, format, args));
}

void AbstractMediation::Error(std::string_view method, std::string_view format,
                              const std::vector<engine::FormatArg>& args) const
{
    engine::Log::Error(Line(method, format, args));
}

// The member pointer picks which event to raise, so one function serves every event that carries
// just an ad unit.
void AbstractMediation::Relay(AdUnitEvent Events::*event, const std::string& adUnit)
{
    std::weak_ptr<Events> target = events;
    // The ad unit is captured by value because the caller's string may be gone when the closure
    // runs.
    MainThreadExecutor::Queue([target, event, adUnit] {
        if (auto live = target.lock()) ((*live).*event).Raise(adUnit);
    });
}

void AbstractMediation::OnInterstitialLoaded(const std::string& adUnit)
{
    Log("OnInterstitialLoaded", adUnit);
    Relay(&Events::interstitialLoaded, adUnit);
}

void AbstractMediation::OnInterstitialLoadFailed(const std::string& adUnit, std::int32_t error)
{
    // The error code goes no further than the log; listeners get the ad unit alone.
    Error("OnInterstitialLoadFailed", "{0}, error = {1}", {adUnit, error});
    Relay(&Events::interstitialLoadFailed, adUnit);
}

void AbstractMediation::OnInterstitialDisplayed(const std::string& adUnit)
{
    Log("OnInterstitialDisplayed", adUnit);
    Relay(&Events::interstitialDisplayed, adUnit);
}

void AbstractMediation::OnInterstitialDisplayFailed(const std::string& adUnit, std::int32_t error)
{
    Error("OnInterstitialDisplayFailed", "{0}, error = {1}", {adUnit, error});
    Relay(&Events::interstitialDisplayFailed, adUnit);
}

void AbstractMediation::OnInterstitialClicked(const std::string& adUnit)
{
    Log("OnInterstitialClicked", adUnit);
    Relay(&Events::interstitialClicked, adUnit);
}

void AbstractMediation::OnInterstitialDismissed(const std::string& adUnit)
{
    Log("OnInterstitialDismissed", adUnit);
    Relay(&Events::interstitialDismissed, adUnit);
}

void AbstractMediation::OnInterstitialExpired(const std::string& adUnit)
{
    // Expiry comes without an error code but is still logged at error level.
    Error("OnInterstitialExpired", adUnit);
    Relay(&Events::interstitialExpired, adUnit);
}

void AbstractMediation::OnRewardedAdLoaded(const std::string& adUnit)
{
    Log("OnRewardedAdLoaded", adUnit);
    Relay(&Events::rewardedLoaded, adUnit);
}

void AbstractMediation::OnRewardedAdLoadFailed(const std::string& adUnit, std::int32_t error)
{
    Error("OnRewardedAdLoadFailed", "{0}, error = {1}", {adUnit, error});
    Relay(&Events::rewardedLoadFailed, adUnit);
}

void AbstractMediation::OnRewardedAdDisplayed(const std::string& adUnit)
{
    Log("OnRewardedAdDisplayed", adUnit);
    Relay(&Events::rewardedDisplayed, adUnit);
}

void AbstractMediation::OnRewardedAdDisplayFailed(const std::string& adUnit, std::int32_t error)
{
    Error("OnRewardedAdDisplayFailed", "{0}, error = {1}", {adUnit, error});
    Relay(&Events::rewardedDisplayFailed, adUnit);
}

void AbstractMediation::OnRewardedAdClicked(const std::string& adUnit)
{
    Log("OnRewardedAdClicked", adUnit);
    Relay(&Events::rewardedClicked, adUnit);
}

void AbstractMediation::OnRewardedAdDismissed(const std::string& adUnit)
{
    // Raised whether or not a reward was reported; listeners must take the reward from its own
    // event.
    Log("OnRewardedAdDismissed", adUnit);
    Relay(&Events::rewardedDismissed, adUnit);
}

void AbstractMediation::OnRewardedAdReceivedReward(const std::string& adUnit, const Mediation::Reward& reward)
{
    Log("OnRewardedAdReceivedReward", "{0}, reward = {1}", {adUnit, reward.ToString()});
    // Relay passes only an ad unit, so this handler queues its own closure, with a copy of the
    // reward and the same weak hold on the events.
    std::weak_ptr<Events> target = events;
    MainThreadExecutor::Queue([target, adUnit, reward] {
        if (auto live = target.lock()) live->rewardedReceivedReward.Raise(adUnit, reward);
    });
}

void AbstractMediation::OnRewardedAdExpired(const std::string& adUnit)
{
    Error("OnRewardedAdExpired", adUnit);
    Relay(&Events::rewardedExpired, adUnit);
}

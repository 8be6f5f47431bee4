#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Format.h"
#include "services/ads/IMediation.h"

/// Base of the adapters: owns the fifteen events, and turns each SDK callback (made on any thread)
/// into one log line and one action on MainThreadExecutor, which raises the event on the main
/// thread. Error codes go to the log only; events carry the ad unit (and the reward).
class AbstractMediation : public IMediation {
public:
    AbstractMediation();

    std::optional<bool> IsGdprApplicable() const override { return isGdprApplicable; }

    AdUnitEvent& OnInterstitialLoadedEvent() override { return events->interstitialLoaded; }
    AdUnitEvent& OnInterstitialLoadFailedEvent() override { return events->interstitialLoadFailed; }
    AdUnitEvent& OnInterstitialDisplayedEvent() override { return events->interstitialDisplayed; }
    AdUnitEvent& OnInterstitialDisplayFailedEvent() override { return events->interstitialDisplayFailed; }
    AdUnitEvent& OnInterstitialClickedEvent() override { return events->interstitialClicked; }
    AdUnitEvent& OnInterstitialDismissedEvent() override { return events->interstitialDismissed; }
    AdUnitEvent& OnInterstitialExpiredEvent() override { return events->interstitialExpired; }
    AdUnitEvent& OnRewardedAdLoadedEvent() override { return events->rewardedLoaded; }
    AdUnitEvent& OnRewardedAdLoadFailedEvent() override { return events->rewardedLoadFailed; }
    AdUnitEvent& OnRewardedAdDisplayedEvent() override { return events->rewardedDisplayed; }
    AdUnitEvent& OnRewardedAdDisplayFailedEvent() override { return events->rewardedDisplayFailed; }
    AdUnitEvent& OnRewardedAdClickedEvent() override { return events->rewardedClicked; }
    AdUnitEvent& OnRewardedAdDismissedEvent() override { return events->rewardedDismissed; }
    RewardEvent& OnRewardedAdReceivedRewardEvent() override { return events->rewardedReceivedReward; }
    AdUnitEvent& OnRewardedAdExpiredEvent() override { return events->rewardedExpired; }

protected:
    /// The concrete class's name, which every log line starts with ("IronSourceMediation").
    virtual const char* AdapterName() const = 0;
    void SetIsGdprApplicable(std::optional<bool> value) { isGdprApplicable = value; }

    // The relays: one log line now, the event on the main thread later (one queued action each).
    virtual void OnInterstitialLoaded(const std::string& adUnit);
    virtual void OnInterstitialLoadFailed(const std::string& adUnit, std::int32_t error);
    virtual void OnInterstitialDisplayed(const std::string& adUnit);
    virtual void OnInterstitialDisplayFailed(const std::string& adUnit, std::int32_t error);
    virtual void OnInterstitialClicked(const std::string& adUnit);
    virtual void OnInterstitialDismissed(const std::string& adUnit);
    virtual void OnInterstitialExpired(const std::string& adUnit);
    virtual void OnRewardedAdLoaded(const std::string& adUnit);
    virtual void OnRewardedAdLoadFailed(const std::string& adUnit, std::int32_t error);
    virtual void OnRewardedAdDisplayed(const std::string& adUnit);
    virtual void OnRewardedAdDisplayFailed(const std::string& adUnit, std::int32_t error);
    virtual void OnRewardedAdClicked(const std::string& adUnit);
    virtual void OnRewardedAdDismissed(const std::string& adUnit);
    virtual void OnRewardedAdReceivedReward(const std::string& adUnit, const Mediation::Reward& reward);
    virtual void OnRewardedAdExpired(const std::string& adUnit);

    /// Information line "Adapter.method: message". Without arguments the format is written as it
    /// stands (ad units come from the SDK and may hold braces); a bad pattern is written unfilled.
    void Log(std::string_view method, std::string_view format, const std::vector<engine::FormatArg>& args = {}) const;
    /// The same as an error.
    void Error(std::string_view method, std::string_view format, const std::vector<engine::FormatArg>& args = {}) const;

private:
    struct Events {
        AdUnitEvent interstitialLoaded;
        AdUnitEvent interstitialLoadFailed;
        AdUnitEvent interstitialDisplayed;
        AdUnitEvent interstitialDisplayFailed;
        AdUnitEvent interstitialClicked;
        AdUnitEvent interstitialDismissed;
        AdUnitEvent interstitialExpired;
        AdUnitEvent rewardedLoaded;
        AdUnitEvent rewardedLoadFailed;
        AdUnitEvent rewardedDisplayed;
        AdUnitEvent rewardedDisplayFailed;
        AdUnitEvent rewardedClicked;
        AdUnitEvent rewardedDismissed;
        RewardEvent rewardedReceivedReward;
        AdUnitEvent rewardedExpired;
    };

    std::string Line(std::string_view method, std::string_view format,
                     const std::vector<engine::FormatArg>& args) const;
    /// Raises `event` on the main thread; an action still queued when the adapter is gone does nothing.
    void Relay(AdUnitEvent Events::*event, const std::string& adUnit);

    std::optional<bool> isGdprApplicable;
    // Shared with the queued actions through weak handles, so they outlive nothing.
    std::shared_ptr<Events> events;
};

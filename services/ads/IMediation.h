#pragma once
#include <functional>
#include <optional>
#include <string>

#include "services/ads/AdEvent.h"
#include "services/ads/Mediation.h"

/// An ad-network adapter as the mediation facade sees it: starts the SDK, loads and shows banners,
/// interstitials and rewarded videos, answers readiness, and turns the SDK's callbacks into uniform
/// events carrying the ad-unit text (and, for a reward, the reward).
class IMediation {
public:
    using AdUnitEvent = AdEvent<const std::string&>;
    using RewardEvent = AdEvent<const std::string&, const Mediation::Reward&>;

    virtual ~IMediation() = default;

    /// Starts the SDK; `callback` (may be empty) runs once the adapter regards it as started.
    virtual void Initialize(std::function<void()> callback) = 0;
    /// Whether consent rules apply to the user; empty when unknown.
    virtual std::optional<bool> IsGdprApplicable() const = 0;
    virtual bool HasUserConsent() const = 0;
    virtual void SetHasUserConsent(bool value) = 0;

    virtual void LoadBanner(Mediation::BannerPosition position) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual bool IsInterstitialAvailable() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual AdUnitEvent& OnInterstitialLoadedEvent() = 0;
    virtual AdUnitEvent& OnInterstitialLoadFailedEvent() = 0;
    virtual AdUnitEvent& OnInterstitialDisplayedEvent() = 0;
    virtual AdUnitEvent& OnInterstitialDisplayFailedEvent() = 0;
    virtual AdUnitEvent& OnInterstitialClickedEvent() = 0;
    virtual AdUnitEvent& OnInterstitialDismissedEvent() = 0;
    virtual AdUnitEvent& OnInterstitialExpiredEvent() = 0;

    virtual bool IsRewardedAvailable() const = 0;
    virtual void LoadRewarded() = 0;
    virtual void ShowRewarded() = 0;
    virtual AdUnitEvent& OnRewardedAdLoadedEvent() = 0;
    virtual AdUnitEvent& OnRewardedAdLoadFailedEvent() = 0;
    virtual AdUnitEvent& OnRewardedAdDisplayedEvent() = 0;
    virtual AdUnitEvent& OnRewardedAdDisplayFailedEvent() = 0;
    virtual AdUnitEvent& OnRewardedAdClickedEvent() = 0;
    virtual AdUnitEvent& OnRewardedAdDismissedEvent() = 0;
    virtual RewardEvent& OnRewardedAdReceivedRewardEvent() = 0;
    virtual AdUnitEvent& OnRewardedAdExpiredEvent() = 0;
};

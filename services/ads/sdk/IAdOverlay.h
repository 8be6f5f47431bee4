#pragma once
#include <functional>
#include <string>

#include "services/ads/sdk/AdNetworkTypes.h"

/// One full-screen ad as the network asks the screen to show it.
struct AdShowRequest {
    enum class Format { Interstitial, Rewarded };

    Format format = Format::Interstitial;
    /// The advertiser's line on the ad.
    std::string title;
    /// Interstitial: seconds before the close button appears.
    float closeDelay = 3.0f;
    /// Rewarded: seconds of the countdown that earns the reward.
    float duration = 5.0f;
    /// The player agreed to personalised ads.
    bool personalised = false;
};

/// How the player's actions on a shown ad reach the network (main thread). `completed` is for
/// rewarded videos whose countdown ran out; `closed` ends the ad.
struct AdOverlayHandlers {
    std::function<void()> clicked;
    std::function<void()> completed;
    std::function<void()> closed;
};

/// The screen side of the simulated network: draws full-screen ads above everything and the banner
/// strip, and reports what the player does. Main thread only.
class IAdOverlay {
public:
    virtual ~IAdOverlay() = default;
    virtual void ShowInterstitial(const AdShowRequest& ad, AdOverlayHandlers handlers) = 0;
    virtual void ShowRewarded(const AdShowRequest& ad, AdOverlayHandlers handlers) = 0;
    /// Shows (or moves) the banner strip; `clicked` when the player taps it.
    virtual void ShowBanner(BannerPlacement placement, std::function<void()> clicked) = 0;
    virtual void HideBanner() = 0;
    /// Takes a full-screen ad down at once without calling its handlers.
    virtual void Close() = 0;
};

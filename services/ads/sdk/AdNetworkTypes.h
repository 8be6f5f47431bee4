#pragma once
#include <cstdint>
#include <functional>
#include <string>

/// Where the network puts its banner strip.
enum class BannerPlacement { Top, Bottom };

/// A failure the network reports: its code and a short text.
struct AdNetworkError {
    std::int32_t code = 0;
    std::string description;
};

/// The placement a rewarded video was shown for, with what it pays.
struct AdPlacement {
    std::string name;
    std::string rewardName;
    std::int32_t rewardAmount = 0;
};

/// What the network calls back, always on its own thread. Empty entries are skipped.
struct AdNetworkCallbacks {
    std::function<void()> bannerLoaded;
    std::function<void(const AdNetworkError&)> bannerLoadFailed;
    std::function<void()> bannerClicked;
    std::function<void()> bannerScreenPresented;
    std::function<void()> bannerScreenDismissed;
    std::function<void()> bannerLeftApplication;

    std::function<void()> interstitialReady;
    std::function<void(const AdNetworkError&)> interstitialLoadFailed;
    std::function<void()> interstitialShowSucceeded;
    std::function<void(const AdNetworkError&)> interstitialShowFailed;
    std::function<void()> interstitialClicked;
    std::function<void()> interstitialClosed;

    std::function<void()> rewardedVideoOpened;
    std::function<void()> rewardedVideoClosed;
    std::function<void(bool available)> rewardedVideoAvailabilityChanged;
    std::function<void(const AdPlacement&)> rewardedVideoRewarded;
    std::function<void(const AdNetworkError&)> rewardedVideoShowFailed;
    std::function<void(const AdPlacement&)> rewardedVideoClicked;
};

#pragma once
#include "services/ads/AbstractMediation.h"

/// An adapter with no ads at all, so the game runs without any ad SDK: it reports itself started
/// after two seconds of game time, never has an ad ready and raises no events.
class DummyMediation : public AbstractMediation {
public:
    /// Schedules `callback` through Executor (skipped without one, or without a callback).
    void Initialize(std::function<void()> callback) override;
    bool HasUserConsent() const override { return hasUserConsent; }
    void SetHasUserConsent(bool value) override { hasUserConsent = value; }

    void LoadBanner(Mediation::BannerPosition) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    bool IsInterstitialAvailable() const override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsRewardedAvailable() const override { return false; }
    void LoadRewarded() override {}
    void ShowRewarded() override {}

    static constexpr float StartSeconds = 2.0f;

protected:
    const char* AdapterName() const override { return "DummyMediation"; }

private:
    bool hasUserConsent = false;
};

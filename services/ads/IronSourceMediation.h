#pragma once
#include <cstdint>
#include <memory>

#include "services/ads/AbstractMediation.h"

class AdNetwork;

/// The adapter the facade creates: drives the ad network (the process's simulated one unless told
/// otherwise) and maps its callbacks onto the adapter events, always with the empty ad unit.
class IronSourceMediation : public AbstractMediation {
public:
    IronSourceMediation();
    explicit IronSourceMediation(AdNetwork& network);
    ~IronSourceMediation() override;
    IronSourceMediation(const IronSourceMediation&) = delete;
    IronSourceMediation& operator=(const IronSourceMediation&) = delete;

    /// Starts the network with the app key and ad units of the ads settings, then runs `callback`
    /// at once, without waiting for any answer of the network.
    void Initialize(std::function<void()> callback) override;
    /// Always true: the network is not asked.
    bool HasUserConsent() const override { return true; }
    void SetHasUserConsent(bool value) override;

    /// TopLeft, TopCenter and TopRight go to the top of the screen, every other position to the bottom.
    void LoadBanner(Mediation::BannerPosition position) override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    bool IsInterstitialAvailable() const override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedAvailable() const override;
    /// The network loads rewarded videos by itself and reports through the availability callback;
    /// this only asks whether one is available.
    void LoadRewarded() override;
    void ShowRewarded() override;

protected:
    const char* AdapterName() const override { return "IronSourceMediation"; }

private:
    void Subscribe();

    AdNetwork& network;
    std::weak_ptr<const void> networkLife;
    std::uint64_t callbacksToken = 0; // of the callbacks this adapter set; 0 before it set any
};

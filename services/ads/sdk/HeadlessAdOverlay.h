#pragma once
#include "engine/routine/Routine.h"
#include "services/ads/sdk/AdOverlayBase.h"

/// The ad screen of runs without a window: nothing is drawn, and the player behaves as patiently
/// as the ad asks, on the engine's clock (real time, whatever the time scale): an interstitial is
/// closed as soon as its close button would appear, a rewarded video is watched to its end and
/// then closed. Tests can act as an impatient player instead.
class HeadlessAdOverlay : public AdOverlayBase {
public:
    const char* TypeName() const override { return "HeadlessAdOverlay"; }

    void ShowInterstitial(const AdShowRequest& ad, AdOverlayHandlers handlers) override;
    void ShowRewarded(const AdShowRequest& ad, AdOverlayHandlers handlers) override;
    void ShowBanner(BannerPlacement placement, std::function<void()> clicked) override;
    void HideBanner() override;
    void Close() override;

    bool IsShowing() const { return showing; }
    const AdShowRequest& Shown() const { return ad; }
    bool IsBannerShown() const { return bannerShown; }
    BannerPlacement BannerPlacementShown() const { return bannerPlacement; }

    /// The player presses close: refused (false) while an interstitial's close button is not up
    /// yet; a rewarded video closed before its countdown ran out pays nothing.
    bool PressClose();
    /// The player taps the ad (or, without a full-screen ad, the banner).
    void Click();

protected:
    void OnDisable() override;

private:
    void Present(const AdShowRequest& shown, AdOverlayHandlers shownHandlers);
    engine::Routine Play();
    void Finish();

    AdShowRequest ad;
    AdOverlayHandlers handlers;
    bool showing = false;
    bool closable = false;
    engine::RoutineHandle playing;
    bool bannerShown = false;
    BannerPlacement bannerPlacement = BannerPlacement::Bottom;
    std::function<void()> bannerClicked;
};

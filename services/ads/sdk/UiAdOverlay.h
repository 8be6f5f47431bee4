#pragma once
#include "engine/core/Object.h"
#include "services/ads/sdk/AdOverlayBase.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace engine

/// The ad screen of windowed runs, drawn by the engine's UI on a canvas above everything else:
/// a full-screen dark panel with the ad's title and a countdown, a close button (an interstitial's
/// after its close delay; a rewarded video's at once, closing early forfeits the reward), and the
/// banner strip at the top or bottom. Timing is real time, whatever the game's time scale.
class UiAdOverlay : public AdOverlayBase {
public:
    static constexpr int SortOrder = 30000;
    static constexpr float BannerHeight = 150.0f;

    const char* TypeName() const override { return "UiAdOverlay"; }

    void ShowInterstitial(const AdShowRequest& ad, AdOverlayHandlers handlers) override;
    void ShowRewarded(const AdShowRequest& ad, AdOverlayHandlers handlers) override;
    void ShowBanner(BannerPlacement placement, std::function<void()> clicked) override;
    void HideBanner() override;
    void Close() override;

    bool IsShowing() const { return showing; }
    /// The ad's parts, for the player's taps and for looking at them.
    engine::Button* CloseButton() const { return closeButton.Get(); }
    engine::Button* AdBody() const { return body.Get(); }
    engine::Button* BannerStrip() const { return banner.Get(); }
    const std::string& CountdownText() const;

    void Update() override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Present(const AdShowRequest& shown, AdOverlayHandlers shownHandlers);
    void Refresh();
    void PressClose();
    void Finish();

    AdShowRequest ad;
    AdOverlayHandlers handlers;
    bool showing = false;
    bool completed = false;
    double shownAt = 0.0;
    std::function<void()> bannerClicked;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> body;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> banner;
    engine::Ref<engine::RectTransform> bannerRect;
};

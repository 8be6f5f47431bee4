/*
 * Plays full-screen ads as timed routines with nothing drawn. Both show calls go through Present,
 * which stores the request and starts Play; Play waits in real time and ends in Finish, which
 * reports the close. PressClose and OnDisable reach Finish early, while Close drops the ad without
 * a report. The banner has its own state, which a full-screen ad leaves alone.
 */
#include "services/ads/sdk/HeadlessAdOverlay.h"

void HeadlessAdOverlay::ShowInterstitial(const AdShowRequest& shown, AdOverlayHandlers shownHandlers)
{
    Present(shown, std::move(shownHandlers));
}

void HeadlessAdOverlay::ShowRewarded(const AdShowRequest& shown, AdOverlayHandlers shownHandlers)
{
    Present(shown, std::move(shownHandlers));
}

void HeadlessAdOverlay::Present(const AdShowRequest& shown, AdOverlayHandlers shownHandlers)
{
    Close();
    ad = shown;
    handlers = std::move(shownHandlers);
    showing = true;
    // A rewarded ad can be closed from its first moment; an interstitial only after Play has
    // waited out closeDelay.
    closable = ad.format == AdShowRequest::Format::Rewarded;
    playing = StartRoutine(Play());
}

engine::Routine HeadlessAdOverlay::Play()
{
    if (ad.format == AdShowRequest::Format::Rewarded) {
        co_await engine::WaitRealSeconds{ad.duration};
        if (handlers.completed) handlers.completed();
    } else {
        co_await engine::WaitRealSeconds{ad.closeDelay};
        closable = true;
    }
    Finish();
}

void HeadlessAdOverlay::Finish()
{
    // The handlers are moved out and the state cleared before closed runs, so this cleanup cannot
    // overwrite an ad which that handler shows.
    AdOverlayHandlers done = std::move(handlers);
    handlers = {};
    showing = false;
    closable = false;
    if (done.closed) done.closed();
}

bool HeadlessAdOverlay::PressClose()
{
    if (!showing || !closable) return false;
    playing.Stop();
    Finish();
    return true;
}

void HeadlessAdOverlay::Click()
{
    if (showing) {
        if (handlers.clicked) handlers.clicked();
    } else if (bannerShown && bannerClicked) {
        bannerClicked();
    }
}

void HeadlessAdOverlay::ShowBanner(BannerPlacement placement, std::function<void()> clicked)
{
    bannerShown = true;
    bannerPlacement = placement;
    bannerClicked = std::move(clicked);
}

void HeadlessAdOverlay::HideBanner()
{
    bannerShown = false;
    bannerClicked = nullptr;
}

void HeadlessAdOverlay::Close()
{
    playing.Stop();
    handlers = {};
    showing = false;
    closable = false;
}

void HeadlessAdOverlay::OnDisable()
{
    // Routines end with the component; an ad left half shown would never close.
    if (showing) Finish();
}

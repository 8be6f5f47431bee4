/*
 * Builds the ad screen once in Awake and then drives it from a few state fields. Present stores
 * the ad and its start time, and Refresh works out the countdown, the reward and the close button
 * from the real time elapsed, on each Update while an ad is up. PressClose and OnDisable end the
 * ad through Finish, which calls closed; Close takes it down silently. The banner keeps its own
 * callback and rectangle, which showing or closing an ad does not touch.
 */
#include "services/ads/sdk/UiAdOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

RectTransform* Stretched(const std::string& name, RectTransform* parent)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetStretch({0.0f, 0.0f}, {1.0f, 1.0f});
    return rt;
}

engine::Text* Label(const std::string& name, RectTransform* parent, Vector2 anchorMin, Vector2 anchorMax, int size)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetStretch(anchorMin, anchorMax);
    auto* text = rt->GetGameObject()->AddComponent<engine::Text>();
    text->SetFontSize(size);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor(Color::White());
    // The text must not catch taps itself, or it would block the button it lies on.
    text->SetRaycastTarget(false);
    return text;
}

engine::Button* ButtonOn(RectTransform* rt, Color colour)
{
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->SetColor(colour);
    return rt->GetGameObject()->AddComponent<engine::Button>();
}

} // namespace

void UiAdOverlay::Awake()
{
    RectTransform* root = RectTransform::Create("AdCanvas", nullptr);
    root->GetTransform()->SetParent(GetTransform());
    auto* canvas = root->GetGameObject()->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(SortOrder);
    root->GetGameObject()->AddComponent<engine::CanvasScaler>();

    // The banner strip, full width, at the top or the bottom. Made first, so it draws under the
    // full-screen ad: a full-screen ad covers everything, the banner included.
    bannerRect = RectTransform::Create("Banner", root);
    // The width of 0 is relative to the anchors, which ShowBanner spreads from left to right, so
    // the strip is as wide as its parent.
    bannerRect->SetSizeDelta({0.0f, BannerHeight});
    banner = ButtonOn(bannerRect.Get(), Color(0.98f, 0.78f, 0.18f, 1.0f));
    banner->onClick.AddListener([this] {
        if (bannerClicked) bannerClicked();
    });
    engine::Text* bannerText = Label("Label", bannerRect.Get(), {0.0f, 0.0f}, {1.0f, 1.0f}, 48);
    bannerText->SetText("Advertisement - tap to learn more");
    bannerText->SetColor(Color(0.1f, 0.1f, 0.1f, 1.0f));
    banner->GetGameObject()->SetActive(false);

    // The full-screen ad: the panel takes every tap, so nothing of the game below reacts.
    RectTransform* panelRect = Stretched("Ad", root);
    panel = panelRect->GetGameObject();
    body = ButtonOn(panelRect, Color(0.05f, 0.06f, 0.09f, 1.0f));
    body->onClick.AddListener([this] {
        if (showing && handlers.clicked) handlers.clicked();
    });
    title = Label("Title", panelRect, {0.08f, 0.55f}, {0.92f, 0.75f}, 72);
    countdown = Label("Countdown", panelRect, {0.08f, 0.38f}, {0.92f, 0.52f}, 56);

    RectTransform* closeRect = RectTransform::Create("Close", panelRect);
    // Anchor and pivot are both the top right corner, so the offset below puts the button 40 units
    // in from the right and 60 down from the top.
    closeRect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    closeRect->SetPivot({1.0f, 1.0f});
    closeRect->SetSizeDelta({260.0f, 120.0f});
    closeRect->SetAnchoredPosition({-40.0f, -60.0f});
    closeButton = ButtonOn(closeRect, Color(0.85f, 0.85f, 0.88f, 1.0f));
    // The tap goes through PressClose rather than straight to Finish, so the close delay is
    // checked again.
    closeButton->onClick.AddListener([this] { PressClose(); });
    Label("Label", closeRect, {0.0f, 0.0f}, {1.0f, 1.0f}, 48)->SetText("Close");
    panel->SetActive(false);
}

void UiAdOverlay::ShowInterstitial(const AdShowRequest& shown, AdOverlayHandlers shownHandlers)
{
    Present(shown, std::move(shownHandlers));
}

void UiAdOverlay::ShowRewarded(const AdShowRequest& shown, AdOverlayHandlers shownHandlers)
{
    Present(shown, std::move(shownHandlers));
}

void UiAdOverlay::Present(const AdShowRequest& shown, AdOverlayHandlers shownHandlers)
{
    // An ad that is still up is replaced without its closed handler being called.
    Close();
    ad = shown;
    handlers = std::move(shownHandlers);
    showing = true;
    completed = false;
    shownAt = engine::Time::RealtimeSinceStartup();
    if (title) title->SetText(ad.personalised ? ad.title + "\n(picked for you)" : ad.title);
    if (panel) panel->SetActive(true);
    // Run at once, so the panel does not appear with the countdown and close button of the ad
    // before it.
    Refresh();
}

void UiAdOverlay::Update()
{
    if (showing) Refresh();
}

void UiAdOverlay::Refresh()
{
    double elapsed = engine::Time::RealtimeSinceStartup() - shownAt;
    std::string text;
    bool closable = true;
    if (ad.format == AdShowRequest::Format::Rewarded) {
        double left = static_cast<double>(ad.duration) - elapsed;
        if (left <= 0.0 && !completed) {
            // Set before the handler runs, so the reward is reported once per ad even if the
            // handler leads back into Refresh.
            completed = true;
            if (handlers.completed) handlers.completed();
        }
        // Seconds are rounded up: with a duration of 5 and 3.2 elapsed, 1.8 are left and the text
        // says 2 s. It never says 0 s, because at 0 completed is already set.
        text = completed ? "Reward earned! Close to go on"
                         : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    } else {
        double left = static_cast<double>(ad.closeDelay) - elapsed;
        // With a closeDelay of 3, the button stays hidden at 2.9 seconds and appears at 3.0, when
        // the text becomes empty.
        closable = left <= 0.0;
        if (!closable) text = "You can close this in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    }
    // Refresh runs every frame but the text changes about once a second, so the label is written
    // only when it differs.
    if (countdown && countdown->GetText() != text) countdown->SetText(text);
    if (closeButton && closeButton->GetGameObject()->ActiveSelf() != closable)
        closeButton->GetGameObject()->SetActive(closable);
}

void UiAdOverlay::PressClose()
{
    if (!showing) return;
    // Time has passed since the last Update. If a rewarded countdown ran out in between, this
    // reports completed before Finish reports closed.
    Refresh();
    // The button's active state, just set by Refresh, serves as the record of whether closing is
    // allowed.
    if (closeButton && !closeButton->GetGameObject()->ActiveSelf()) return;
    Finish();
}

void UiAdOverlay::Finish()
{
    // Everything is cleared and the panel hidden before closed is called, so a handler that shows
    // the next ad at once does not have it hidden again here.
    AdOverlayHandlers done = std::move(handlers);
    handlers = {};
    showing = false;
    if (panel) panel->SetActive(false);
    if (done.closed) done.closed();
}

const std::string& UiAdOverlay::CountdownText() const
{
    // The method returns a reference, so the empty result needs a string that outlives the call.
    static const std::string none;
    return countdown ? countdown->GetText() : none;
}

void UiAdOverlay::ShowBanner(BannerPlacement placement, std::function<void()> clicked)
{
    bannerClicked = std::move(clicked);
    if (!bannerRect) return;
    // The same y serves as anchor and pivot: at 1 the strip hangs down from the top edge, at 0 it
    // stands on the bottom edge, and both ways it stays fully inside.
    float y = placement == BannerPlacement::Top ? 1.0f : 0.0f;
    bannerRect->SetAnchors({0.0f, y}, {1.0f, y});
    bannerRect->SetPivot({0.5f, y});
    bannerRect->SetAnchoredPosition({0.0f, 0.0f});
    bannerRect->GetGameObject()->SetActive(true);
}

void UiAdOverlay::HideBanner()
{
    bannerClicked = nullptr;
    if (bannerRect) bannerRect->GetGameObject()->SetActive(false);
}

void UiAdOverlay::Close()
{
    handlers = {};
    showing = false;
    if (panel) panel->SetActive(false);
}

void UiAdOverlay::OnDisable()
{
    // An ad left up on a screen that stops updating would never close.
    if (showing) Finish();
}

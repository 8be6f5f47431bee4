/*
 * Keeps a stack of popups over a shared backdrop and listens to the popups on it. Show puts a
 * popup on top after dismissing or pausing the current one; a dismissed popup reports back through
 * OnDismissed, which takes it off and resumes the one beneath. Steps that should not set off this
 * chain detach the listener first. Entries are weak references, so lookups skip popups that were
 * destroyed meanwhile.
 */
#include "framework/ui/PopupContainer.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"

namespace Tandem {
namespace {

void EnableScrolling(Popup* popup, bool enable)
{
    for (engine::ScrollRect* scroll : popup->GetGameObject()->GetComponentsInChildren<engine::ScrollRect>(true)) {
        // Show turns scrolling off for the opening animation, and OnShown turns it on again.
        scroll->SetEnabled(enable);
        if (!enable) scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

} // namespace

void PopupContainer::Awake()
{
    image = GetGameObject()->GetComponent<SuperImage>();
    if (SuperImage* backdrop = image.Get()) normalColor = backdrop->GetColor();
    canvasGroup = GetGameObject()->GetComponent<engine::CanvasGroup>();
}

std::vector<Popup*> PopupContainer::Popups() const
{
    std::vector<Popup*> live;
    for (const auto& p : popups)
        if (Popup* popup = p.Get()) live.push_back(popup);
    return live;
}

Popup* PopupContainer::Current() const
{
    for (auto it = popups.rbegin(); it != popups.rend(); ++it)
        if (Popup* popup = it->Get()) return popup;
    return nullptr;
}

void PopupContainer::EnableBackdrop(bool enable)
{
    if (SuperImage* backdrop = image.Get()) backdrop->SetEnabled(enable);
}

void PopupContainer::HoleAround(Popup* popup)
{
    if (SuperImage* backdrop = image.Get()) backdrop->UpdateVertices(popup->solidZone.Get(), popup->solidZoneMargin);
}

void PopupContainer::PopTop()
{
    // Popups destroyed meanwhile are no longer on the stack.
    while (!popups.empty() && !popups.back().Get()) popups.pop_back();
    if (!popups.empty()) popups.pop_back();
}

void PopupContainer::Show(Popup* popup, bool animated, const std::any& data, bool dismissCurrent, bool pauseCurrent)
{
    if (!popup) return;
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(1.0f);
        // The fade started in OnBeginDismiss has this container as its target; left running, it
        // would fade out the popup about to be shown.
        engine::Tweens::KillTarget(this);
    }
    EnableScrolling(popup, false);
    for (const auto& p : popups)
        if (p.Get() == popup) {
            engine::Log::Error("Frame already shown");
            return;
        }
    Popup* current = Current();
    // While a top frame is current, a newcomer is turned away without a message.
    if (current && current->IsTopFrame()) return;
    EnableBackdrop(true);
    // Closes the hole left for the previous popup; OnShown cuts the one for the new popup.
    if (SuperImage* backdrop = image.Get()) backdrop->UpdateVertices(nullptr, {});
    if (dismissCurrent && current && current->Dismissable()) {
        // Taken off and detached before the dismissal, so its end does not reach OnDismissed here,
        // which would resume the popup below. Its own hooks still run.
        PopTop();
        current->SetListener(nullptr);
        current->Dismiss(true, 0.2f);
    } else if (current && pauseCurrent) {
        current->Pause(true);
    }
    popups.emplace_back(popup);
    // Set before Show, which reports OnBeginShow right away.
    popup->SetListener(this);
    popup->Show(data, animated);
}

void PopupContainer::Pop()
{
    Popup* current = Current();
    // The popup stays on the stack during the animation; OnDismissed removes it at the end.
    if (current && current->Dismissable()) current->Dismiss(true, 0.2f);
}

void PopupContainer::DismissAllPopups()
{
    while (Popup* top = Current()) {
        // Detached so that closing one popup does not resume the next, which is about to close
        // too. The container's listener is therefore told by hand, before and after.
        top->SetListener(nullptr);
        if (listener) listener->OnBeginDismiss(this, top);
        top->Dismiss(false, 0.2f);
        PopTop();
        if (listener) listener->OnDismissed(this, top);
    }
    popups.clear();
    EnableBackdrop(false);
}

void PopupContainer::EnableOpacity(bool enable)
{
    if (SuperImage* backdrop = image.Get()) {
        engine::Color c = backdrop->GetColor();
        // Makes the alpha about 0.63 when enabled and fully transparent when not; the colour
        // itself stays.
        c.a = enable ? 160.0f / 255.0f : 0.0f;
        backdrop->SetColor(c);
    }
}

void PopupContainer::OnBeginShow(Popup* popup, const std::any&, bool)
{
    if (listener) listener->OnBeginShow(this, popup);
}

void PopupContainer::OnShown(Popup* popup)
{
    if (listener) listener->OnShown(this, popup);
    EnableScrolling(popup, true);
    HoleAround(popup);
}

void PopupContainer::OnPaused(Popup* popup)
{
    if (listener) listener->OnPaused(this, popup);
}

void PopupContainer::OnResumed(Popup* popup)
{
    if (listener) listener->OnResumed(this, popup);
    HoleAround(popup);
}

void PopupContainer::OnResumedActive(Popup* popup)
{
    if (listener) listener->OnResumedActive(this, popup);
    HoleAround(popup);
}

void PopupContainer::OnBeginDismiss(Popup* popup, bool animated, float duration)
{
    if (listener) listener->OnBeginDismiss(this, popup);
    engine::CanvasGroup* group = canvasGroup.Get();
    // Fades the group only for the last popup; with two on the stack, the one beneath still needs
    // it visible.
    if (animated && group && PopupCount() == 1)
        engine::UiTweens::GroupFade(group, 0.0f, duration).SetUnscaled().SetTarget(this);
}

void PopupContainer::OnDismissed(Popup* popup)
{
    popup->SetListener(nullptr);
    if (popup == Current()) {
        PopTop();
        // Popups not marked as instances stay alive and can be shown again.
        if (popup->IsInstance()) engine::Object::Destroy(popup->GetGameObject());
    }
    if (Popup* next = Current()) {
        if (SuperImage* backdrop = image.Get()) backdrop->UpdateVertices(nullptr, {});
        // Ends in OnResumed if the popup had been hidden, or in OnResumedActive if it had stayed
        // active; both cut its hole again.
        next->Resume(true);
    }
    // The backdrop goes off once no live popup is left.
    EnableBackdrop(!Popups().empty());
    if (listener) listener->OnDismissed(this, popup);
}

REFLECT_TYPE(PopupContainer, engine::Component)
{
    type.Method("Pop", &PopupContainer::Pop)
        .Method("DismissAllPopups", &PopupContainer::DismissAllPopups)
        .Method("EnableOpacity", &PopupContainer::EnableOpacity)
        .Property("PopupCount", &PopupContainer::PopupCount);
}

} // namespace Tandem

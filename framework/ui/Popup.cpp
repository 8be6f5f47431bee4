/*
 * Drives a popup through show, pause, resume and dismiss, reporting each step through a wrapper
 * that calls the popup's own hook and then its listener. Show activates the panel and announces
 * the start, and a frame later ContinueShow finishes at once or scales the panel up. Without
 * animation, Pause and Dismiss hide the panel before reporting the end; with it, the report comes
 * first. The final report travels in the callback given to the animation, so an override must call
 * it.
 */
#include "framework/ui/Popup.h"

#include "engine/time/Time.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"
#include "framework/ui/AbstractPopupController.h"

namespace Tandem {
namespace {

// Parameters are taken by value so they live in the coroutine's own frame; references to the
// caller's temporaries would dangle once it suspends.
engine::Routine AfterRealSeconds(float seconds, std::function<void()> then)
{
    co_await engine::WaitRealSeconds{seconds};
    then();
}

engine::Routine NextFrameThen(std::function<void()> then)
{
    co_await engine::NextFrame{};
    then();
}

} // namespace

// The hook runs before second is tested, so a listener set or cleared inside the hook already
// counts for this step.
void Popup::ListenerWrapper::OnBeginShow(Popup* popup, const std::any& data, bool animated)
{
    first->OnBeginShow(data, animated);
    if (second) second->OnBeginShow(popup, data, animated);
}
void Popup::ListenerWrapper::OnShown(Popup* popup)
{
    first->OnShown();
    if (second) second->OnShown(popup);
}
void Popup::ListenerWrapper::OnBeginDismiss(Popup* popup, bool animated, float duration)
{
    first->OnBeginDismiss(animated, duration);
    if (second) second->OnBeginDismiss(popup, animated, duration);
}
void Popup::ListenerWrapper::OnDismissed(Popup* popup)
{
    first->OnDismissed();
    if (second) second->OnDismissed(popup);
}
void Popup::ListenerWrapper::OnPaused(Popup* popup)
{
    first->OnPaused();
    if (second) second->OnPaused(popup);
}
void Popup::ListenerWrapper::OnResumed(Popup* popup)
{
    first->OnResumed();
    if (second) second->OnResumed(popup);
}
void Popup::ListenerWrapper::OnResumedActive(Popup* popup)
{
    first->OnResumedActive();
    if (second) second->OnResumedActive(popup);
}

void Popup::Show(const std::any& data, bool animated)
{
    // Zeroed before activation, otherwise the panel could appear at its old size during the frame
    // before ContinueShow.
    if (animated) GetTransform()->SetLocalScale(engine::Vector3::Zero());
    GetGameObject()->SetActive(true);
    wrapper.OnBeginShow(this, data, animated);
    // The popup may be destroyed during the wait, so the callback goes through a Ref and does
    // nothing once that is empty.
    engine::Ref<Popup> self(this);
    StartRoutine(NextFrameThen([self, animated] {
        if (Popup* p = self.Get()) p->ContinueShow(animated);
    }));
}

void Popup::ContinueShow(bool animated)
{
    if (!animated) {
        wrapper.OnShown(this);
        return;
    }
    AnimateShow(duration, [this] { wrapper.OnShown(this); });
}

void Popup::Dismiss(bool animated, float seconds)
{
    wrapper.OnBeginDismiss(this, animated, seconds);
    if (!animated) {
        GetGameObject()->SetActive(false);
        wrapper.OnDismissed(this);
        return;
    }
    AnimateDismiss(seconds, [this] { wrapper.OnDismissed(this); });
}

void Popup::Pause(bool animated)
{
    if (!animated) {
        GetGameObject()->SetActive(false);
        wrapper.OnPaused(this);
        return;
    }
    AnimateDismiss(0.0f, [this] { wrapper.OnPaused(this); });
}

void Popup::Resume(bool animated)
{
    // A panel that is still active needs no bringing back, so it gets OnResumedActive instead of
    // OnResumed.
    if (GetGameObject()->ActiveSelf()) {
        wrapper.OnResumedActive(this);
        return;
    }
    GetGameObject()->SetActive(true);
    if (!animated) {
        wrapper.OnResumed(this);
        return;
    }
    AnimateResume(duration, [this] { wrapper.OnResumed(this); });
}

void Popup::SimpleShow()
{
    if (!engine::Application::IsPlaying()) return;
    if (auto* controller = GetComponentInParent<AbstractPopupController>())
        controller->Show(this, true, {}, true, true);
}

float Popup::WidgetDeltaTime() const { return engine::Time::DeltaTime(); }

void Popup::AnimateShow(float seconds, std::function<void()> done)
{
    engine::Transform* t = GetTransform();
    // Earlier tweens on this transform are ended first, or two would write its scale at once.
    // Unscaled time lets the panel open while game time stands still.
    engine::Tweens::KillTarget(t, true);
    t->SetLocalScale(engine::Vector3::Zero());
    engine::Tweens::Scale(t, 1.0f, seconds).SetEase(ease).SetUnscaled().OnComplete(std::move(done));
}

void Popup::AnimateResume(float, std::function<void()> done)
{
    GetTransform()->SetLocalScale(engine::Vector3::One());
    StartRoutine(NextFrameThen(std::move(done)));
}

void Popup::AnimateDismiss(float seconds, std::function<void()> done)
{
    engine::Ref<Popup> self(this);
    StartRoutine(AfterRealSeconds(seconds, [self, done = std::move(done)] {
        // The panel is still active while done runs. Its receivers may destroy the popup, so the
        // Ref is looked up only afterwards.
        done();
        if (Popup* p = self.Get()) p->GetGameObject()->SetActive(false);
    }));
}

REFLECT_TYPE(Popup, engine::Component)
{
    type.Field("duration", &Popup::duration)
        .Field("ease", &Popup::ease)
        .Field("solidZone", &Popup::solidZone)
        .Field("solidZoneMargin", &Popup::solidZoneMargin)
        .Field("dismissable", &Popup::dismissable)
        .Field("isTopFrame", &Popup::isTopFrame)
        .Property("IsInstance", &Popup::IsInstance, &Popup::SetIsInstance)
        .Method("SimpleShow", &Popup::SimpleShow)
        .Method("OnCloseButtonClicked", &Popup::OnCloseButtonClicked)
        .Method("OnCloseByBackPhysics", &Popup::OnCloseByBackPhysics);
}

} // namespace Tandem

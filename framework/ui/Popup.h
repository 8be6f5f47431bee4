#pragma once
#include <any>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/IPopupListener.h"

namespace Tandem {

/// A dialog panel shown on a popup container's stack. Every step of its life goes first to its
/// own hooks, then to its listener (the container while it is on the stack). Opened from buttons
/// through SimpleShow, closed through the close entries.
class Popup : public engine::Component {
public:
    const char* TypeName() const override { return "Popup"; }

    /// The popup first, then its second receiver.
    class ListenerWrapper final : public IPopupListener {
    public:
        explicit ListenerWrapper(Popup* popup) : first(popup) {}
        void OnBeginShow(Popup* popup, const std::any& data, bool animated) override;
        void OnShown(Popup* popup) override;
        void OnBeginDismiss(Popup* popup, bool animated, float duration) override;
        void OnDismissed(Popup* popup) override;
        void OnPaused(Popup* popup) override;
        void OnResumed(Popup* popup) override;
        void OnResumedActive(Popup* popup) override;

        Popup* first;
        IPopupListener* second = nullptr;
    };

    float duration = 0.25f;
    engine::Ease ease = engine::Ease::OutBack;
    engine::Ref<engine::RectTransform> solidZone;
    /// Insets of the solid zone: left, top, right, bottom.
    engine::Vector4 solidZoneMargin;
    bool dismissable = true;
    bool isTopFrame = false;

    bool Dismissable() const { return dismissable; }
    bool IsTopFrame() const { return isTopFrame; }
    bool IsInstance() const { return isInstance; }
    void SetIsInstance(bool value) { isInstance = value; }
    IPopupListener* Listener() const { return wrapper.second; }
    void SetListener(IPopupListener* value) { wrapper.second = value; }

    void Show(const std::any& data, bool animated);
    void ContinueShow(bool animated);
    void Dismiss(bool animated, float seconds);
    void Pause(bool animated);
    void Resume(bool animated);

    /// The frame time the widgets on the panel run on (a pressed ScaleButton): game time, unless
    /// the popup holds the game still, when its widgets would freeze with it.
    virtual float WidgetDeltaTime() const;

    /// For buttons: shows this popup on the nearest controller above it, over the current one.
    void SimpleShow();
    virtual void OnCloseButtonClicked() { Dismiss(true, 0.2f); }
    virtual void OnCloseByBackPhysics() { Dismiss(true, 0.2f); }

    // Hooks, in the order of the life cycle; they do nothing here.
    virtual void OnInstantiate() {}
    virtual void OnBeginShow(const std::any& /*data*/, bool /*animated*/) {}
    virtual void OnShown() {}
    virtual void OnPaused() {}
    virtual void OnResumed() {}
    virtual void OnResumedActive() {}
    virtual void OnBeginDismiss(bool /*animated*/, float /*duration*/) {}
    virtual void OnDismissed() {}

protected:
    /// Scales the panel from 0 to 1 over `seconds` with `ease`, in real time.
    virtual void AnimateShow(float seconds, std::function<void()> done);
    /// Sets the scale back to 1 and finishes on the next frame.
    virtual void AnimateResume(float seconds, std::function<void()> done);
    /// Waits `seconds` of real time, finishes, then hides the panel.
    virtual void AnimateDismiss(float seconds, std::function<void()> done);

private:
    ListenerWrapper wrapper{this};
    bool isInstance = false;
};

} // namespace Tandem

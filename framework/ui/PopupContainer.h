#pragma once
#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/IPopupListener.h"
#include "framework/ui/Popup.h"
#include "framework/ui/SuperImage.h"

namespace Tandem {

/// The panel popups open in: a stack of popups, the top one current, over a backdrop that leaves
/// the current popup's solid zone uncovered. It hears its popups and reports to its listener.
class PopupContainer : public engine::Component, public IPopupListener {
public:
    const char* TypeName() const override { return "PopupContainer"; }

    /// The controller side, told of every step with the container and the popup.
    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnBeginShow(PopupContainer* container, Popup* popup) = 0;
        virtual void OnShown(PopupContainer* container, Popup* popup) = 0;
        virtual void OnPaused(PopupContainer* container, Popup* popup) = 0;
        virtual void OnResumed(PopupContainer* container, Popup* popup) = 0;
        virtual void OnResumedActive(PopupContainer* container, Popup* popup) = 0;
        virtual void OnBeginDismiss(PopupContainer* container, Popup* popup) = 0;
        virtual void OnDismissed(PopupContainer* container, Popup* popup) = 0;
    };

    /// Bottom first; the last is current.
    std::vector<Popup*> Popups() const;
    int PopupCount() const { return static_cast<int>(Popups().size()); }
    Popup* Current() const;
    IListener* Listener() const { return listener; }
    void SetListener(IListener* value) { listener = value; }
    SuperImage* Image() const { return image.Get(); }

    void Show(Popup* popup, bool animated, const std::any& data, bool dismissCurrent, bool pauseCurrent);
    /// A back action: dismisses the current popup when it allows it.
    void Pop();
    void DismissAllPopups();
    void EnableOpacity(bool enable);

    void OnBeginShow(Popup* popup, const std::any& data, bool animated) override;
    void OnShown(Popup* popup) override;
    void OnBeginDismiss(Popup* popup, bool animated, float duration) override;
    void OnDismissed(Popup* popup) override;
    void OnPaused(Popup* popup) override;
    void OnResumed(Popup* popup) override;
    void OnResumedActive(Popup* popup) override;

    void Awake() override;

private:
    void EnableBackdrop(bool enable);
    void HoleAround(Popup* popup);
    void PopTop();

    engine::Ref<SuperImage> image;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Color normalColor;
    std::vector<engine::Ref<Popup>> popups;
    IListener* listener = nullptr;
};

} // namespace Tandem

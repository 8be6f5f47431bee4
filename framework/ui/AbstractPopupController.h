#pragma once
#include <any>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventSlot.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/AnyRef.h"
#include "engine/resources/Template.h"
#include "framework/ui/Popup.h"
#include "framework/ui/PopupContainer.h"

namespace Tandem {

/// Finds popups by type and shows them in the container on its object, making them from
/// templates as needed, and raises its event slots at every step of every popup.
///
/// Candidates: the controller's own registered members that hold a popup or a popup template
/// (properties, then fields), then the entries of `popups`; each is registered under the
/// member's declared type (an entry under its popup's own type).
class AbstractPopupController : public engine::Component, public PopupContainer::IListener {
public:
    const char* TypeName() const override { return "AbstractPopupController"; }

    using PopupEvent = engine::EventSlotOf<PopupContainer*, Popup*>;
    struct Events {
        PopupEvent onBeginShow, onShown, onPaused, onResumed, onResumedActive, onBeginDismiss, onDismissed;
    };

    bool earlyPopupInstantiation = true;
    /// Popups of a scene or popup templates.
    std::vector<engine::AnyRef> popups;
    Events events;

    /// The most recently created controller.
    static AbstractPopupController* AnyController();
    PopupContainer* Container();

    template <typename T>
    void Show(bool animated = true, const std::any& data = {}, bool dismissCurrent = false, bool pauseCurrent = true)
    {
        Show(engine::TypeOf<T>(), animated, data, dismissCurrent, pauseCurrent);
    }
    void Show(const engine::TypeInfo* type, bool animated, const std::any& data, bool dismissCurrent,
              bool pauseCurrent);
    void Show(Popup* popup, bool animated, const std::any& data, bool dismissCurrent, bool pauseCurrent);
    void Show(const std::shared_ptr<const engine::Template>& popupTemplate, bool animated, const std::any& data,
              bool dismissCurrent, bool pauseCurrent);
    void DismissAll(bool animated);
    /// The popup registered under that type (a template not yet made answers none).
    Popup* Registered(const engine::TypeInfo* type) const;

    void OnBeginShow(PopupContainer* container, Popup* popup) override;
    void OnShown(PopupContainer* container, Popup* popup) override;
    void OnPaused(PopupContainer* container, Popup* popup) override;
    void OnResumed(PopupContainer* container, Popup* popup) override;
    void OnResumedActive(PopupContainer* container, Popup* popup) override;
    void OnBeginDismiss(PopupContainer* container, Popup* popup) override;
    void OnDismissed(PopupContainer* container, Popup* popup) override;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry {
        engine::Ref<Popup> live;
        std::shared_ptr<const engine::Template> popupTemplate;
    };
    Popup* Make(const engine::Template& popupTemplate, const char* suffix);
    void Register(const engine::TypeInfo* key, const engine::Value& value);

    engine::Ref<PopupContainer> container;
    std::map<const engine::TypeInfo*, Entry> type2Popup;
};

} // namespace Tandem

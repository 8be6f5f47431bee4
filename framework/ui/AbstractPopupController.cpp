/*
 * Finds the popup registered for a requested type and hands it to the PopupContainer on the same
 * game object. Awake fills type2Popup from the controller's reflected members and then from the
 * popups list; an entry holds either a live popup or a template that the first Show turns into
 * one. Until the map is filled, Show by type finds nothing and logs an error. The container
 * reports back through the listener callbacks, which pass each stage on to the matching event.
 */
#include "framework/ui/AbstractPopupController.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Instantiate.h"
#include "engine/text/Format.h"

namespace Tandem {
namespace {

// Awake overwrites this, so with several controllers AnyController answers with the last one to
// wake.
engine::Ref<AbstractPopupController>& Latest()
{
    static engine::Ref<AbstractPopupController> latest;
    return latest;
}

// Reads the popup's type from the template's prototype, without instantiating anything; null when
// the root object has no Popup.
const engine::TypeInfo* PopupTypeOf(const engine::Template& popupTemplate)
{
    const engine::GameObject* root = popupTemplate.Prototype();
    const Popup* popup = root ? root->GetComponent<Popup>() : nullptr;
    return popup ? engine::Registry::Instance().TypeOf(popup) : nullptr;
}

bool HoldsPopups(const engine::TypeDesc& type)
{
    const engine::TypeInfo* popupType = engine::TypeOf<Popup>();
    return (type.kind == engine::TypeKind::Object || type.kind == engine::TypeKind::Template) && type.type &&
           type.type->IsA(popupType);
}

} // namespace

AbstractPopupController* AbstractPopupController::AnyController() { return Latest().Get(); }

// The lookup is repeated while the cached reference is empty. The result is null when the object
// has no container, so callers check it.
PopupContainer* AbstractPopupController::Container()
{
    if (!container.Get()) container = GetGameObject()->GetComponent<PopupContainer>();
    return container.Get();
}

// A later registration under the same key replaces the earlier one. A value with neither a popup
// nor a template changes nothing, so an unset member does not erase an entry.
void AbstractPopupController::Register(const engine::TypeInfo* key, const engine::Value& value)
{
    if (!key) return;
    if (auto* popup = dynamic_cast<Popup*>(value.ToObject())) {
        type2Popup[key] = {popup, nullptr};
    } else if (const auto* asset = value.Get<engine::AssetValue>(); asset && asset->asset) {
        auto popupTemplate = std::static_pointer_cast<const engine::Template>(asset->asset);
        if (!earlyPopupInstantiation) {
            type2Popup[key] = {nullptr, popupTemplate};
        } else if (Popup* made = Make(*popupTemplate, " (Prefab Instance)")) {
            // Made ahead of need, so it is switched off at once. This path calls OnInstantiate
            // itself, whereas a popup made in Show goes straight to the container.
            made->GetGameObject()->SetActive(false);
            made->OnInstantiate();
            type2Popup[key] = {made, nullptr};
        }
    }
}

void AbstractPopupController::Awake()
{
    Latest() = this;
    if (PopupContainer* c = Container()) c->SetListener(this);
    // Null when the controller's class is not known to reflection; the members are then skipped
    // and only the list is registered.
    const engine::TypeInfo* own = engine::Registry::Instance().TypeOf(this);
    const engine::Instance self = own ? own->FromObject(this) : engine::Instance{};
    // Members first (properties, then fields, base types first), then the list.
    std::vector<const engine::TypeInfo*> chain;
    // Inserting at the front turns the walk from derived to base into base first, so a derived
    // class's property wins over a base's with the same key.
    for (const engine::TypeInfo* t = own; t; t = t->Base()) chain.insert(chain.begin(), t);
    for (const engine::TypeInfo* t : chain)
        for (const engine::MemberInfo& m : t->Properties())
            if (!m.IsStatic() && HoldsPopups(m.Type())) Register(m.Type().type, m.Get(self));
    if (own)
        for (const engine::MemberInfo* m : own->AllFields())
            if (!m->IsStatic() && HoldsPopups(m->Type())) Register(m->Type().type, m->Get(self));
    // List entries are keyed by the popup's actual type, members by their declared type: a field
    // declared as Popup is found only by asking for Popup. Coming last, the list wins where keys
    // coincide.
    for (const engine::AnyRef& entry : popups) {
        if (Popup* popup = entry.AsObject<Popup>())
            Register(engine::Registry::Instance().TypeOf(popup), engine::Value(static_cast<engine::Object*>(popup)));
        else if (auto popupTemplate = entry.AsTemplate())
            Register(PopupTypeOf(*popupTemplate), engine::Value(engine::AssetValue{nullptr, popupTemplate, {}}));
    }
}

// Uses the cached reference, so no component lookup happens during destruction, and leaves the
// listener alone if another controller has taken its place.
void AbstractPopupController::OnDestroy()
{
    if (PopupContainer* c = container.Get(); c && c->Listener() == this) c->SetListener(nullptr);
}

Popup* AbstractPopupController::Make(const engine::Template& popupTemplate, const char* suffix)
{
    PopupContainer* c = Container();
    engine::GameObject* made = engine::Instantiate(&popupTemplate, c ? c->GetTransform() : nullptr);
    Popup* popup = made ? made->GetComponent<Popup>() : nullptr;
    if (!popup) return nullptr;
    made->SetName(made->Name() + suffix);
    return popup;
}

// Also null for an entry that is still a template, since this never instantiates.
Popup* AbstractPopupController::Registered(const engine::TypeInfo* type) const
{
    auto it = type2Popup.find(type);
    return it == type2Popup.end() ? nullptr : it->second.live.Get();
}

// The type must match the key exactly: asking for a base class does not find a derived popup. An
// entry with neither a live popup nor a template counts as not found.
void AbstractPopupController::Show(const engine::TypeInfo* type, bool animated, const std::any& data,
                                   bool dismissCurrent, bool pauseCurrent)
{
    auto it = type2Popup.find(type);
    if (it == type2Popup.end() || (!it->second.live.Get() && !it->second.popupTemplate)) {
        engine::Log::Error(engine::Format("No popup of type {0} found on {1} ({2})", type ? type->Name() : "null",
                                          GetGameObject()->Name(), TypeName()));
        return;
    }
    Entry& entry = it->second;
    Popup* popup = entry.live.Get();
    if (popup) {
        PopupContainer* c = Container();
        bool open = false;
        // Without a container the loop runs over an empty list, so c is never null once open is
        // true.
        for (Popup* p : c ? c->Popups() : std::vector<Popup*>{}) open = open || p == popup;
        if (open) {
            // The registered panel is already on the stack: show a copy of it.
            engine::GameObject* copy = engine::Instantiate(popup->GetGameObject(), c->GetTransform());
            popup = copy ? copy->GetComponent<Popup>() : nullptr;
            if (!popup) return;
            // The map keeps pointing at the registered panel, so further calls copy that one and
            // not this copy.
            popup->SetIsInstance(true);
            copy->SetName(copy->Name() + " (Instance)");
        }
    } else {
        engine::Log::Info(engine::Format("{0} instantiate {1}", TypeName(), entry.popupTemplate->Name()));
        popup = Make(*entry.popupTemplate, " (Prefab Instance)");
        if (!popup) return;
        // From now on the entry holds the live popup, so the next Show reuses it. The template may
        // be let go only here, after Make is done with it.
        entry = {popup, nullptr};
    }
    if (PopupContainer* c = Container()) c->Show(popup, animated, data, dismissCurrent, pauseCurrent);
}

// Bypasses the map: the given popup goes to the container as it is, with no copy made if it is
// already open.
void AbstractPopupController::Show(Popup* popup, bool animated, const std::any& data, bool dismissCurrent,
                                   bool pauseCurrent)
{
    if (!popup) return;
    if (PopupContainer* c = Container()) c->Show(popup, animated, data, dismissCurrent, pauseCurrent);
}

// The template only supplies the type. What appears is the popup registered under that type, and
// an unregistered type ends in the logged error.
void AbstractPopupController::Show(const std::shared_ptr<const engine::Template>& popupTemplate, bool animated,
                                   const std::any& data, bool dismissCurrent, bool pauseCurrent)
{
    if (popupTemplate) Show(PopupTypeOf(*popupTemplate), animated, data, dismissCurrent, pauseCurrent);
}

// Works from the popups list, not from the container's stack, and skips entries that are
// templates.
void AbstractPopupController::DismissAll(bool animated)
{
    for (const engine::AnyRef& entry : popups)
        if (Popup* popup = entry.AsObject<Popup>()) popup->Dismiss(animated, 0.2f);
}

// The container calls these on its listener, which Awake set. Each adds this controller as the
// first argument, so one handler can serve several controllers.
void AbstractPopupController::OnBeginShow(PopupContainer* c, Popup* p) { events.onBeginShow.Invoke(this, c, p); }
void AbstractPopupController::OnShown(PopupContainer* c, Popup* p) { events.onShown.Invoke(this, c, p); }
void AbstractPopupController::OnPaused(PopupContainer* c, Popup* p) { events.onPaused.Invoke(this, c, p); }
void AbstractPopupController::OnResumed(PopupContainer* c, Popup* p) { events.onResumed.Invoke(this, c, p); }
void AbstractPopupController::OnResumedActive(PopupContainer* c, Popup* p)
{
    events.onResumedActive.Invoke(this, c, p);
}
void AbstractPopupController::OnBeginDismiss(PopupContainer* c, Popup* p) { events.onBeginDismiss.Invoke(this, c, p); }
void AbstractPopupController::OnDismissed(PopupContainer* c, Popup* p) { events.onDismissed.Invoke(this, c, p); }

REFLECT_VALUE_TYPE(AbstractPopupController::Events)
{
    type.Field("onBeginShow", &AbstractPopupController::Events::onBeginShow)
        .Field("onShown", &AbstractPopupController::Events::onShown)
        .Field("onPaused", &AbstractPopupController::Events::onPaused)
        .Field("onResumed", &AbstractPopupController::Events::onResumed)
        .Field("onResumedActive", &AbstractPopupController::Events::onResumedActive)
        .Field("onBeginDismiss", &AbstractPopupController::Events::onBeginDismiss)
        .Field("onDismissed", &AbstractPopupController::Events::onDismissed);
}

// Awake finds popup members through reflection, so a derived controller has to register its own
// popup fields in such a block for them to be picked up.
REFLECT_TYPE(AbstractPopupController, engine::Component)
{
    type.Field("earlyPopupInstantiation", &AbstractPopupController::earlyPopupInstantiation)
        .Field("popups", &AbstractPopupController::popups)
        .Field("events", &AbstractPopupController::events)
        .Method("DismissAll", &AbstractPopupController::DismissAll);
}

} // namespace Tandem

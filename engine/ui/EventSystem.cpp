/*
 * Turns the state of each finger into pointer events and sends them to the handlers of the object
 * that was hit or of a parent. ProcessFinger keeps one PointerState per finger index, raycasts,
 * and then goes through Hover, Press, Move and Release as the finger's flags ask. Press chooses
 * the pressed and dragged objects and stores them in the event, where Move and Release find them.
 * Objects remembered between frames are held as Refs, and an empty one gets no events.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Collects the enabled components that implement Handler; a null or dead object gives an empty
// list. The list is complete before Send calls the first handler, so a component added by a
// handler misses the current event.
template <typename Handler> std::vector<Handler*> HandlersOn(GameObject* go)
{
    std::vector<Handler*> out;
    if (!go || !go->IsAlive()) return out;
    for (const auto& c : go->Components())
        if (c->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<Handler*>(c.get())) out.push_back(h);
    return out;
}

/// The nearest object, from `from` up through its parents, with a handler of that kind.
template <typename Handler> GameObject* FindUp(GameObject* from)
{
    for (Transform* t = from ? from->GetTransform() : nullptr; t; t = t->Parent())
        if (!HandlersOn<Handler>(t->GetGameObject()).empty()) return t->GetGameObject();
    return nullptr;
}

/// Calls every handler of that kind on the object; false when it has none.
template <typename Handler, typename Call> bool Send(GameObject* go, Call call)
{
    const auto handlers = HandlersOn<Handler>(go);
    for (Handler* h : handlers) Guard::Run("A pointer event", dynamic_cast<const Component*>(h), [&] { call(*h); });
    return !handlers.empty();
}

// The object comes first, then its parents up to the root; null gives an empty chain.
std::vector<Ref<GameObject>> ChainOf(GameObject* go)
{
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) chain.emplace_back(t->GetGameObject());
    return chain;
}

bool ChainHas(const std::vector<Ref<GameObject>>& chain, const GameObject* go)
{
    return std::any_of(chain.begin(), chain.end(), [&](const Ref<GameObject>& r) { return r.Get() == go; });
}

} // namespace

EventSystem* EventSystem::Current()
{
    UiSystem* system = UiSystem::Current();
    return system ? &system->Events() : nullptr;
}

EventSystem* EventSystem::Existing()
{
    UiSystem* system = UiSystem::Existing();
    return system ? &system->Events() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) { return ui.RaycastAll(screenPosition); }

GameObject* EventSystem::RaycastTop(Vector2 screenPosition)
{
    const auto hits = ui.RaycastAll(screenPosition);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject(int fingerIndex)
{
    const auto it = pointers.find(fingerIndex);
    // Raycasts again at the last position instead of reading the stored hit, so a change in the UI
    // since then counts.
    return it != pointers.end() && RaycastTop(it->second.event.position) != nullptr;
}

const PointerEvent* EventSystem::Pointer(int fingerIndex) const
{
    const auto it = pointers.find(fingerIndex);
    return it == pointers.end() ? nullptr : &it->second.event;
}

void EventSystem::SetSelected(GameObject* go)
{
    if (selected.Get() == go) return;
    GameObject* previous = selected.Get();
    // Stored before the events go out, so a handler that reads Selected() already gets the new
    // object.
    selected = go;
    Send<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have selected something else meanwhile.
    if (selected.Get() == go) Send<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::ProcessFingers(const std::vector<Finger>& fingers)
{
    for (const Finger& f : fingers) ProcessFinger(f);
    // A held finger that is absent from this frame's list would otherwise keep its press and drag
    // forever. Its entry stays in the map, so Pointer still answers for it.
    for (auto& [index, state] : pointers) {
        const bool present =
            std::any_of(fingers.begin(), fingers.end(), [&, i = index](const Finger& f) { return f.index == i; });
        if (state.held && !present) Release(state, false);
    }
}

void EventSystem::ProcessFinger(const Finger& finger)
{
    PointerState& state = pointers[finger.index];
    PointerEvent& e = state.event;
    e.fingerIndex = finger.index;
    // Must come before the position is overwritten: going from (100, 200) to (103, 196) gives (3,
    // -4). A finger seen for the first time has no earlier position and gets zero.
    e.delta = state.seen ? finger.screenPosition - e.position : Vector2{};
    e.position = finger.screenPosition;
    state.seen = true;
    GameObject* over = RaycastTop(finger.screenPosition);
    e.hit = over;

    if (finger.down) {
        if (state.held) Release(state, false); // its lift was never seen
        // Hover runs before Press, so enter events arrive before the down event.
        Hover(state, over);
        Press(state);
    } else if (state.held && (finger.set || finger.up)) {
        Hover(state, over);
        Move(state);
    }
    // Not an else branch: a finger that goes down and up within one frame is pressed above and
    // released here, so a quick tap still clicks.
    if (finger.up && state.held) Release(state, true);
}

void EventSystem::Hover(PointerState& state, GameObject* over)
{
    auto now = ChainOf(over);
    // Exits are sent before enters, each from the child upwards. Objects in both chains get
    // neither, so moving between two children of one panel does not leave the panel.
    for (const Ref<GameObject>& old : state.hovered)
        if (GameObject* go = old.Get(); go && !ChainHas(now, go))
            Send<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(state.event); });
    for (const Ref<GameObject>& fresh : now)
        if (GameObject* go = fresh.Get(); go && !ChainHas(state.hovered, go))
            Send<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(state.event); });
    state.hovered = std::move(now);
}

void EventSystem::Press(PointerState& state)
{
    PointerEvent& e = state.event;
    state.held = true;
    e.pressPosition = e.position;
    e.delta = {};
    e.dragging = false;
    e.eligibleForClick = true;
    GameObject* over = e.hit.Get();

    // When nothing up the chain takes selection this passes null, so pressing elsewhere clears the
    // selection.
    SetSelected(FindUp<ISelectHandler>(over));

    GameObject* pressed = FindUp<IPointerDownHandler>(over);
    // The nearest down handler becomes the pressed object even if a click handler sits closer.
    // Only without one does the nearest click handler take its place, so that Release can still
    // click it.
    if (pressed)
        Send<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    else
        pressed = FindUp<IPointerClickHandler>(over);
    e.pressed = pressed;

    // The drag target is fixed at the press and hears OnDragInit at once, before it is known
    // whether the finger will drag.
    e.dragged = FindUp<IDragHandler>(over);
    Send<IDragInitHandler>(e.dragged.Get(), [&](IDragInitHandler& h) { h.OnDragInit(e); });
}

void EventSystem::Move(PointerState& state)
{
    PointerEvent& e = state.event;
    GameObject* dragged = e.dragged.Get();
    if (!dragged) return;
    // Measured from the press point, not from the last frame, so slow movement adds up. At
    // threshold 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10 away.
    if (!e.dragging && Vector2::Distance(e.position, e.pressPosition) >= dragThreshold) {
        e.dragging = true;
        Send<IBeginDragHandler>(dragged, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // Dragging something else takes the press away from what was pressed.
        if (GameObject* pressed = e.pressed.Get(); pressed && pressed != dragged) {
            Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pressed = nullptr;
        }
    }
    // The frame that begins the drag also sends its first OnDrag; a finger that rests sends none.
    if (e.dragging && e.delta.SqrMagnitude() > 0.0f) Send<IDragHandler>(dragged, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(PointerState& state, bool allowClick)
{
    PointerEvent& e = state.event;
    state.held = false;
    GameObject* pressed = e.pressed.Get();
    if (pressed) Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The object now under the finger must lead up to the same click handler that was pressed.
    // Lifting over another child of the same button therefore still clicks, while sliding off it
    // does not.
    if (allowClick && pressed && e.eligibleForClick && FindUp<IPointerClickHandler>(e.hit.Get()) == pressed)
        Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (GameObject* dragged = e.dragged.Get(); dragged && e.dragging)
        Send<IEndDragHandler>(dragged, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Cleared only after the up, click and end-drag handlers have run, because they may read these
    // fields from the event.
    e.pressed = nullptr;
    e.dragged = nullptr;
    e.dragging = false;
    e.eligibleForClick = false;
    // A finger that lifts leaves whatever it was over.
    Hover(state, nullptr);
}

} // namespace engine

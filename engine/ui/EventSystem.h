#pragma once
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Finger.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class GameObject;
class Graphic;
class UiSystem;

/// One graphic under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortOrder = 0; // of its canvas
    int depth = 0;     // its place in drawing order (higher: drawn later, on top)
};

/// Turns fingers into pointer events for the UI: each frame the UI system hands it the fingers of
/// the frame (tests may hand it fingers one by one). A finger is routed to the top-most graphic that
/// takes rays (later siblings and higher canvases on top; objects that are inactive, graphics that
/// are disabled, and groups that do not block rays are passed through), and each event goes to the
/// nearest object, from that graphic up through its parents, with a handler for it. A finger that
/// moves further than the drag threshold from where it went down starts a drag of the nearest drag
/// handler, which cancels the press of anything else (no click follows).
class EventSystem {
public:
    explicit EventSystem(UiSystem& ui) : ui(ui) {}
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The current engine's; none (with an error) without an engine.
    static EventSystem* Current();
    /// The current engine's, or none without an engine (quietly).
    static EventSystem* Existing();

    /// The fingers of one frame; pressed fingers missing from them are let go without a click.
    void ProcessFingers(const std::vector<Finger>& fingers);
    /// One finger's state this frame (down, held or up).
    void ProcessFinger(const Finger& finger);

    /// Graphics that take rays under the point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    /// The top-most object under the point, or none.
    GameObject* RaycastTop(Vector2 screenPosition);
    /// Whether the finger, where it was last seen, is over a UI graphic that takes rays.
    bool IsPointerOverGameObject(int fingerIndex);
    /// The finger's pointer state, if the finger has been seen.
    const PointerEvent* Pointer(int fingerIndex) const;

    /// The selected object (a focused text field); selecting another one deselects it first.
    GameObject* Selected() const { return selected.Get(); }
    void SetSelected(GameObject* go);

    /// Pixels a finger moves before its press becomes a drag.
    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float pixels) { dragThreshold = pixels; }

private:
    struct PointerState {
        PointerEvent event;
        bool seen = false;
        bool held = false;
        std::vector<Ref<GameObject>> hovered; // the hit object and its parents
    };
    void Press(PointerState& state);
    void Move(PointerState& state);
    void Release(PointerState& state, bool allowClick);
    void Hover(PointerState& state, GameObject* over);

    UiSystem& ui;
    std::map<int, PointerState> pointers;
    Ref<GameObject> selected;
    float dragThreshold = 10.0f;
};

} // namespace engine

#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

/// What a handler learns about the pointer (a finger) that reached it.
struct PointerEvent {
    int fingerIndex = 0;
    Vector2 position;      // screen pixels, this frame
    Vector2 delta;         // since the last frame
    Vector2 pressPosition; // where it went down
    bool dragging = false;
    /// Still a click if released over what it pressed (a drag ends that).
    bool eligibleForClick = false;
    /// The object under the pointer now (the top-most graphic that takes rays), or none.
    Ref<GameObject> hit;
    /// The object that took the press (its down handler, or else its click handler).
    Ref<GameObject> pressed;
    /// The object that takes the drag, if any.
    Ref<GameObject> dragged;
};

// Handlers: components on the hit object or one of its parents that implement these get the
// events; for each event the nearest object that has a handler for it takes it.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& event) = 0;
};

/// Down and up over the same object, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& event) = 0;
};

/// A pressed pointer came over the object or one of its children (every object on the way gets it).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEvent& event) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEvent& event) = 0;
};

/// The press that may become a drag of this object (a scroll view stops coasting here).
class IDragInitHandler {
public:
    virtual ~IDragInitHandler() = default;
    virtual void OnDragInit(PointerEvent& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEvent& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEvent& event) = 0;
};

/// The object became the selected one (a text field takes the keyboard).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace engine

#pragma once
#include "engine/core/EventSlot.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A control that raises `onClick` when tapped (down and up over it) while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    const char* TypeName() const override { return "Button"; }

    EventSlot onClick;

    void OnPointerClick(PointerEvent& event) override;
};

} // namespace engine

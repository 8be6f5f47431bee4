/*
 * Keeps an on/off state that a click flips, and shows it by enabling or disabling the checkmark
 * graphic.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value)
{
    // Setting the same value again notifies no listener and leaves the checkmark alone.
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
    isOn = value;
    ShowState();
}

void Toggle::SetCheckmark(Graphic* value)
{
    checkmark = value;
    ShowState();
}

void Toggle::ShowState()
{
    if (Graphic* g = checkmark.Get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEvent&)
{
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

} // namespace engine

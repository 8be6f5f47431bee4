/*
 * Raises onClick for a click, but only while the button is active and interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEvent&)
{
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke(this);
}

} // namespace engine

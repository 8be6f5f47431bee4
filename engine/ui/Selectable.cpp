/*
 * Derives a control's state from its interactable flag, the groups above it and two pointer flags,
 * and tints the target graphic to match. Handlers and setters change a field and then call
 * ApplyState, which works the state out afresh. Update repeats that each frame, since a group's
 * change does not call in here.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake()
{
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable()
{
    // Both flags are dropped so that a press or hover cut off here does not show again on
    // re-enabling.
    pointerDown = false;
    pointerInside = false;
    ApplyState();
}

void Selectable::Update() { ApplyState(); }

void Selectable::SetInteractable(bool value)
{
    interactable = value;
    ApplyState();
}

bool Selectable::IsInteractable() const
{
    if (!interactable) return false;
    // The walk starts at the control's own object, so a group beside it counts too.
    for (const Transform* t = GetTransform(); t; t = t->Parent()) {
        const GameObject* go = t->GetGameObject();
        if (!go->HadInputGroup()) continue;
        const CanvasGroup* group = go->GetComponent<CanvasGroup>();
        if (!group || !group->IsActiveAndEnabled()) continue;
        if (!group->Interactable()) return false;
        // Tested after the group's own flag: a group that ignores its parents can still disable
        // the control.
        if (group->IgnoreParentGroups()) break;
    }
    return true;
}

void Selectable::SetTargetGraphic(Graphic* value)
{
    targetGraphic = value;
    ApplyState();
}

void Selectable::SetTints(const SelectableTints& value)
{
    tints = value;
    ApplyState();
}

SelectionState Selectable::CurrentState() const
{
    if (!IsInteractable()) return SelectionState::Disabled;
    // Sliding off while held gives Normal, and sliding back gives Pressed again, as pointerDown
    // lasts until release.
    if (pointerDown && pointerInside) return SelectionState::Pressed;
    if (pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState()
{
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    switch (CurrentState()) {
    case SelectionState::Normal: g->SetTint(tints.normal); break;
    case SelectionState::Highlighted: g->SetTint(tints.highlighted); break;
    case SelectionState::Pressed: g->SetTint(tints.pressed); break;
    case SelectionState::Disabled: g->SetTint(tints.disabled); break;
    }
}

void Selectable::OnPointerDown(PointerEvent&)
{
    if (!IsInteractable()) return;
    pointerDown = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEvent&)
{
    // Cleared even when not interactable, so a control disabled mid-press does not stay pressed.
    pointerDown = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEvent&)
{
    pointerInside = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEvent&)
{
    pointerInside = false;
    ApplyState();
}

} // namespace engine

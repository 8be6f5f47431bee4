#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

/// The colours a control multiplies its graphic with in each of its states.
struct SelectableTints {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// The base of controls (buttons, toggles, text fields): an interactable flag, and a tint on its
/// target graphic (the graphic on the same object unless told otherwise) that follows its state —
/// pressed while a finger that went down on it is over it, highlighted while a finger is over it
/// otherwise, disabled while it or a group above it is not interactable.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    const char* TypeName() const override { return "Selectable"; }

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Interactable, and no group above it turns interaction off.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* value);
    const SelectableTints& Tints() const { return tints; }
    void SetTints(const SelectableTints& value);
    SelectionState CurrentState() const;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Groups above may change their mind at any time, so the tint is checked every frame.
    void Update() override;
    void ApplyState();

private:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    SelectableTints tints;
    bool pointerDown = false;
    bool pointerInside = false;
};

} // namespace engine

#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

/// An on/off control: a tap flips it; its checkmark graphic is shown only while it is on, and
/// `onValueChanged` hears every change.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    const char* TypeName() const override { return "Toggle"; }

    ValueEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    /// Changes the state without telling the listeners (showing a stored setting).
    void SetIsOnWithoutNotify(bool value);
    Graphic* Checkmark() const { return checkmark.Get(); }
    void SetCheckmark(Graphic* value);

    void OnPointerClick(PointerEvent& event) override;

private:
    void ShowState();

    bool isOn = true;
    Ref<Graphic> checkmark;
};

} // namespace engine

#pragma once
#include "engine/core/EventSlot.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace Tandem {
class Popup;
}

namespace Corvid {

/// A button that shrinks while pressed instead of changing colour: a quick tap still shrinks
/// fully, then returns to rest; a long press holds the small size until the finger lifts.
class ScaleButton : public engine::Selectable, public engine::IPointerClickHandler {
public:
    const char* TypeName() const override { return "ScaleButton"; }

    float scale = 0.8f;
    float time = 0.1f;
    engine::EventSlot onClick;

    engine::Vector3 Scale0;
    engine::RoutineHandle ScaleRoutine;
    bool GoingDown = false;
    bool GoingUp = false;
    /// The popup the button sits on, looked up at each size change (a template is put under its
    /// container after it is made).
    engine::Ref<Tandem::Popup> clock;

    bool Enabled() const { return Interactable(); }

    void OnPointerDown(engine::PointerEvent& event) override;
    void OnPointerUp(engine::PointerEvent& event) override;
    void OnPointerClick(engine::PointerEvent& event) override;
    /// Scales from the current size to Scale0 × f over t seconds of game time, or of the frame time
    /// the popup holding the button gives its widgets.
    void ScaleTo(float f, float t, bool up);

protected:
    void Awake() override;

private:
    engine::Routine ScaleAnimation(engine::Vector3 from, engine::Vector3 to, float t, bool up);
    float FrameTime() const;
    void OnScaleDone(bool up);
};

} // namespace Corvid

#pragma once
#include "engine/core/EventSlot.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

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

    bool Enabled() const { return Interactable(); }

    void OnPointerDown(engine::PointerEvent& event) override;
    void OnPointerUp(engine::PointerEvent& event) override;
    void OnPointerClick(engine::PointerEvent& event) override;
    /// Scales from the current size to Scale0 × f over t seconds of game time.
    void ScaleTo(float f, float t, bool up);

protected:
    void Awake() override;

private:
    engine::Routine ScaleAnimation(engine::Vector3 from, engine::Vector3 to, float t, bool up);
    void OnScaleDone(bool up);
};

} // namespace Corvid

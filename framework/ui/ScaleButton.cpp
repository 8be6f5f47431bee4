/*
 * Animates a button's scale on press and release with one routine at a time and two flags.
 * GoingDown means the shrink is still running, and GoingUp means a return to rest is wanted or
 * under way. A release during the shrink only sets GoingUp, and OnScaleDone starts the return when
 * the shrink ends.
 */
#include "framework/ui/ScaleButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "framework/ui/Popup.h"

namespace Corvid {

void ScaleButton::Awake()
{
    Selectable::Awake();
    Scale0 = GetTransform()->LocalScale();
    engine::SelectableTints steady = Tints();
    steady.pressed = steady.normal;
    steady.highlighted = steady.normal;
    SetTints(steady);
}

void ScaleButton::OnPointerDown(engine::PointerEvent& event)
{
    Selectable::OnPointerDown(event);
    if (!IsInteractable()) return;
    // A new press cancels a pending return to rest: the finger is down again.
    GoingUp = false;
    GoingDown = true;
    ScaleTo(scale, time, false);
}

void ScaleButton::OnPointerUp(engine::PointerEvent& event)
{
    Selectable::OnPointerUp(event);
    GoingUp = true;
    // With time 0.1, a release after 0.04 seconds leaves the shrink running; a release after it
    // has ended starts the return here.
    if (!GoingDown) ScaleTo(1.0f, time, true);
}

void ScaleButton::OnPointerClick(engine::PointerEvent&)
{
    if (IsInteractable()) onClick.Invoke(this);
}

void ScaleButton::ScaleTo(float f, float t, bool up)
{
    // A stopped routine never reaches OnScaleDone, so callers set the flags themselves. The new
    // one starts from the current scale, which avoids a jump.
    StopRoutine(ScaleRoutine);
    clock = GetComponentInParent<Tandem::Popup>();
    ScaleRoutine = StartRoutine(ScaleAnimation(GetTransform()->LocalScale(), Scale0 * f, t, up));
}

engine::Routine ScaleButton::ScaleAnimation(engine::Vector3 from, engine::Vector3 to, float t, bool up)
{
    float tt = 0.0f;
    while (tt <= t) {
        // With t = 0.1 and frames of 0.04, k is 0, 0.4 and 0.8; the loop then ends at 0.12 and the
        // exact target is set below. A zero t gives 1 without dividing.
        const float k = t > 0.0f ? std::min(tt / t, 1.0f) : 1.0f;
        GetTransform()->SetLocalScale(from + (to - from) * k);
        co_await engine::NextFrame{};
        tt += FrameTime();
    }
    GetTransform()->SetLocalScale(to);
    // Cleared before OnScaleDone, which may call ScaleTo: that would otherwise stop this very
    // routine, and clearing later would lose the new handle.
    ScaleRoutine = {};
    OnScaleDone(up);
}

float ScaleButton::FrameTime() const
{
    const Tandem::Popup* popup = clock.Get();
    return popup ? popup->WidgetDeltaTime() : engine::Time::DeltaTime();
}

void ScaleButton::OnScaleDone(bool up)
{
    if (up) {
        GoingUp = false;
        return;
    }
    GoingDown = false;
    const engine::Finger* primary = engine::Input::GetFinger(0);
    // Also returns to rest when the finger is gone but no pointer-up has arrived.
    if (GoingUp || !primary || !primary->set) ScaleTo(1.0f, time, true);
}

REFLECT_TYPE(ScaleButton, engine::Selectable)
{
    type.Field("scale", &ScaleButton::scale).Field("time", &ScaleButton::time).Field("onClick", &ScaleButton::onClick);
}

} // namespace Corvid

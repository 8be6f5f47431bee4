/*
 * Drives a filled image through a wipe in and a fade out. Setup prepares the image, and both
 * transitions share Animate, which hands the passed share of the time to StepIn or StepOut once a
 * frame.
 */
#include "framework/ui/FadeWipeOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"

namespace Corvid {

void FadeWipeOverlay::Setup()
{
    if (!panel) panel = GetComponent<engine::Image>();
    if (engine::Image* image = panel.Get()) {
        image->SetType(engine::ImageType::Filled);
        image->SetFillMethod(engine::FillMethod::Horizontal);
        image->SetFillOrigin(0);
        // The last fade-out step has alpha 0, so the panel starts out invisible.
        StepOut(1.0f);
    }
}

engine::Routine FadeWipeOverlay::Animate(float time, bool realtime, void (FadeWipeOverlay::*step)(float))
{
    float passed = 0.0f;
    // A time of 0 skips the loop, and only the final step below runs.
    while (passed < time) {
        (this->*step)(passed / time);
        co_await engine::NextFrame{};
        passed += realtime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    }
    (this->*step)(1.0f);
}

void FadeWipeOverlay::StepIn(float k)
{
    if (engine::Image* image = panel.Get()) {
        image->SetFillAmount(std::clamp(k, 0.0f, 1.0f));
        // The alpha runs twice as fast as the wipe: at k = 0.25 it is half of the colour's own,
        // from 0.5 on all of it.
        image->SetColor({color.r, color.g, color.b, color.a * std::clamp(k * 2.0f, 0.0f, 1.0f)});
    }
}

void FadeWipeOverlay::StepOut(float k)
{
    if (engine::Image* image = panel.Get()) {
        image->SetFillAmount(1.0f);
        image->SetColor({color.r, color.g, color.b, color.a * (1.0f - std::clamp(k, 0.0f, 1.0f))});
    }
}

engine::Routine FadeWipeOverlay::TransitionIn(float time, bool realtime)
{
    return Animate(time, realtime, &FadeWipeOverlay::StepIn);
}

engine::Routine FadeWipeOverlay::TransitionOut(float time, bool realtime)
{
    return Animate(time, realtime, &FadeWipeOverlay::StepOut);
}

REFLECT_TYPE(FadeWipeOverlay, TransitionOverlay)
{
    type.Field("panel", &FadeWipeOverlay::panel).Field("color", &FadeWipeOverlay::color);
}

} // namespace Corvid

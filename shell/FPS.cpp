/*
 * Shows one over a smoothed frame time, as a whole number, on the label found at start.
 */
#include "shell/FPS.h"

#include "engine/reflect/Reflect.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "shell/AdsConsole.h"

REFLECT_TYPE(FPS, engine::Component) {}
REFLECT_TYPE(AdsConsole, engine::Component) {}

void FPS::Start() { text = GetComponent<engine::Text>(); }

void FPS::Update()
{
    // From 0.020 a frame of 0.030 moves the average to 0.021, shown as 48.
    deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
    if (text && deltaTime > 0.0f) text->SetText(engine::Format("{0:f0}", 1.0f / deltaTime));
}

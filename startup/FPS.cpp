/*
 * Updates running averages of frame and work time on each frame, but rewrites a filled label only
 * about four times a second. With a render system the label also shows work time and the last
 * frame's figures; without one it shows the rate alone.
 */
#include "startup/FPS.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "startup/AdsConsole.h"

REFLECT_TYPE(FPS, engine::Component) {}
REFLECT_TYPE(AdsConsole, engine::Component) {}

namespace {

constexpr float ShowEvery = 0.25f; // seconds between text changes
constexpr float Smoothing = 0.1f;  // share of each new frame in the running averages

} // namespace

void FPS::Start() { text = GetComponent<engine::Text>(); }

void FPS::Update()
{
    const float frame = engine::Time::UnscaledDeltaTime();
    deltaTime += (frame - deltaTime) * Smoothing;
    const engine::RenderSystem* render = engine::RenderSystem::Existing();
    if (render) workTime += (static_cast<float>(render->LastFrame().workSeconds) - workTime) * Smoothing;
    sinceShown += frame;
    // An empty label is filled without waiting for the interval. At 60 frames a second the
    // interval spans about 15 frames.
    if (!text || deltaTime <= 0.0f || (sinceShown < ShowEvery && !text->GetText().empty())) return;
    sinceShown = 0.0f;
    if (!render) {
        text->SetText(engine::Format("{0:f0}", 1.0f / deltaTime));
        return;
    }
    const engine::FrameReport& last = render->LastFrame();
    // Work time goes from seconds to milliseconds and triangles to thousands: 0.0042 shows as 4.2
    // ms and 12340 as 12.3k.
    text->SetText(engine::Format("{0:f0} fps  {1:f1} ms\n{2} draws  {3:f1}k tris  scale {4:f2}", 1.0f / deltaTime,
                                 workTime * 1000.0f, last.drawCalls, static_cast<double>(last.triangles) / 1000.0,
                                 last.renderScale));
}

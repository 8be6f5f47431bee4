/*
 * Reads and writes the clocks held by the current Engine; nothing is stored here. During a fixed
 * step DeltaTime and TimeSinceStart switch to the fixed values, so the same game code works in
 * both kinds of update.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState& State() { return Engine::Current().TimeData(); }
} // namespace

float Time::DeltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::TimeSinceStart() { return State().inFixedStep ? State().fixedTime : State().time; }
double Time::UnscaledTime() { return State().unscaledTime; }
double Time::RealtimeSinceStartup() { return State().realtime; }
double Time::FixedTime() { return State().fixedTime; }
float Time::TimeScale() { return State().timeScale; }
// Negative scales become 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
// The lower bound keeps the step above zero.
void Time::SetFixedDeltaTime(float seconds) { State().fixedDeltaTime = std::max(1e-4f, seconds); }
float Time::MaximumDeltaTime() { return State().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { State().maximumDeltaTime = std::max(1e-4f, seconds); }
int Time::FrameCount() { return State().frameCount; }
std::uint64_t Time::FixedStepCount() { return State().fixedStepCount; }
bool Time::InFixedTimeStep() { return State().inFixedStep; }
// Sets the fixed clock level with game time and drops what the accumulator held.
void Time::AlignFixedClock()
{
    State().fixedTime = State().time;
    State().accumulator = 0.0;
}

} // namespace engine

/*
 * Static front for finger events and finger queries that looks up the current engine's InputSystem
 * on each call and holds no state of its own. Without a system, subscribing gives an empty handle
 * and GetFingers an empty list.
 */
#include "engine/input/Gestures.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

FingerHandle Subscribe(FingerPhase phase, Gestures::Handler handler)
{
    InputSystem* system = InputSystem::Current();
    return system ? system->Subscribe(phase, std::move(handler)) : FingerHandle{};
}

} // namespace

FingerHandle Gestures::OnFingerDown(Handler handler) { return Subscribe(FingerPhase::Down, std::move(handler)); }
FingerHandle Gestures::OnFingerSet(Handler handler) { return Subscribe(FingerPhase::Set, std::move(handler)); }
FingerHandle Gestures::OnFingerUp(Handler handler) { return Subscribe(FingerPhase::Up, std::move(handler)); }

// HasCurrent is asked first because InputSystem::Current logs an error when no engine is running,
// and that is an ordinary case here.
void Gestures::Remove(FingerHandle& handle)
{
    // A handle outlives its engine in a component destroyed after it; there is nothing to undo then.
    if (handle && Engine::HasCurrent())
        if (InputSystem* system = InputSystem::Current()) system->Unsubscribe(handle);
    handle = FingerHandle{};
}

std::vector<Finger> Gestures::GetFingers(bool ignoreStartedOverGui, bool ignoreIsOverGui)
{
    std::vector<Finger> out;
    const InputSystem* system = InputSystem::Current();
    if (!system) return out;
    for (const Finger& f : system->Fingers()) {
        // Fingers() also holds those that came up this frame; their set is false, so they drop out
        // here.
        if (!f.set) continue;
        if (ignoreStartedOverGui && f.startedOverGui) continue;
        if (ignoreIsOverGui && f.isOverGui) continue;
        out.push_back(f);
    }
    return out;
}

} // namespace engine

/*
 * Carries a component through waking, enabling and disabling, and keeps the engine's update lists,
 * start queue and routines in step with it. SetEnabled leads to RunEnable or RunDisable, and
 * RunEnable first wakes a component that has not woken yet. The awoken and onEnableCalled flags
 * let repeated calls do nothing: Awake runs at most once, and OnDisable only after an OnEnable.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/log/Log.h"

namespace engine {

Component::~Component() = default;

std::string* Component::NameStorage() { return gameObject->NameStorage(); }

void Component::Attach(GameObject* owner)
{
    gameObject = owner;
    transform = owner ? owner->GetTransform() : nullptr;
}

bool Component::IsActiveAndEnabled() const
{
    return enabled && IsAlive() && gameObject && gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool value)
{
    if (enabled == value) return;
    // Kept even while the object is inactive, when no callback runs; RunEnable reads it later.
    enabled = value;
    if (!IsAlive() || !gameObject || !gameObject->ActiveInHierarchy()) return;
    if (value)
        RunEnable();
    else
        RunDisable();
}

void Component::RunAwake()
{
    if (awoken || Engine::Current().IsPrototype(gameObject)) return;
    // Set before the call, so enabling from inside Awake does not run Awake again.
    awoken = true;
    Guard::Run("Awake", this, [this] { Awake(); });
}

void Component::RunEnable()
{
    if (!awoken) RunAwake();
    // Awake may have disabled or destroyed us; prototypes never wake.
    if (!awoken || onEnableCalled || !enabled || !IsAlive() || !gameObject->ActiveInHierarchy()) return;
    // Set before OnEnable, so a component that disables itself there gets its OnDisable and leaves
    // the update lists.
    onEnableCalled = true;
    Engine& engine = Engine::Current();
    engine.RegisterUpdate(this);
    if (!started) engine.QueueStart(this);
    Guard::Run("OnEnable", this, [this] { OnEnable(); });
}

void Component::RunDisable()
{
    if (!onEnableCalled) return;
    onEnableCalled = false;
    Engine& engine = Engine::Current();
    engine.UnregisterUpdate(this);
    engine.Routines().StopAll(this);
    Guard::Run("OnDisable", this, [this] { OnDisable(); });
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!IsActiveAndEnabled()) {
        Log::Warning("Routine couldn't be started because \"" + (gameObject ? Name() : std::string("?")) +
                     "\" is inactive or disabled");
        return {};
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle)
{
    if (auto state = handle.State(); state && state->owner == this) Engine::Current().Routines().Stop(state);
}

void Component::StopAllRoutines()
{
    if (Engine::HasCurrent()) Engine::Current().Routines().StopAll(this);
}

} // namespace engine

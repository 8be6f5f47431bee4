/*
 * Switches a car's smoke, sparks, glow, crossing bursts and waiting aura on request, and starts
 * with the continuous ones off. Callers may repeat a request at every step: the switches compare
 * it with the current state first, so a running effect is not restarted. Effects that are not
 * assigned are skipped. Turning an effect off and clearing it are separate matters: some switches
 * only stop new particles, while others also wipe those already in the air.
 */
#include "game/vehicles/CarParticles.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tweens.h"

REFLECT_TYPE(CarParticles, engine::Component)
{
    type.StaticField("DebugHideWaitingAura", &CarParticles::DebugHideWaitingAura)
        .Field("passStop", &CarParticles::passStop)
        .Field("passStopNearMiss", &CarParticles::passStopNearMiss)
        .Field("smoke", &CarParticles::smoke)
        .Field("crashSmoke", &CarParticles::crashSmoke)
        .Field("crashSparks", &CarParticles::crashSparks)
        .Field("powerup", &CarParticles::powerup)
        .Field("tireTrails", &CarParticles::tireTrails)
        .Field("tireSmokes", &CarParticles::tireSmokes)
        .Field("waitingAura", &CarParticles::waitingAura);
}

namespace {

void Clear(const engine::Ref<engine::ParticleSystem>& system)
{
    if (system) system->Clear();
}

} // namespace

void CarParticles::Awake() { TurnOffAll(); }

bool CarParticles::TurnEmmision(engine::ParticleSystem* system, bool on)
{
    // A system already in the asked state counts as unchanged, so the result tells a real switch
    // from a repeated request.
    if (!system || system->Emitting() == on) return false;
    system->SetEmitting(on);
    return true;
}

bool CarParticles::TurnEmmision(engine::TrailRenderer* trail, bool on)
{
    if (trail) trail->SetEmitting(on);
    return true;
}

void CarParticles::TurnSmoke(bool on)
{
    TurnEmmision(smoke.Get(), on);
    // Particles already out vanish with the switch, whereas TurnCrashSmoke leaves them in place.
    if (!on) Clear(smoke);
}

void CarParticles::TurnCrashSmoke(bool on) { TurnEmmision(crashSmoke.Get(), on); }

void CarParticles::PlayCrashSparks()
{
    // Asks for the system's whole particle capacity in one burst, with no check for a burst still
    // playing.
    if (engine::ParticleSystem* system = crashSparks.Get()) system->Emit(system->MaxParticles());
}

void CarParticles::TurnTrails(bool on)
{
    for (const auto& system : tireSmokes) TurnEmmision(system.Get(), on);
}

void CarParticles::TurnPowerup(bool on)
{
    engine::ParticleSystem* system = powerup.Get();
    if (!system) return;
    if (!on) {
        system->Stop();
        system->Clear();
    } else if (!system->IsAlive()) {
        // Started only when nothing of it is alive, so repeated requests during a power-up do not
        // restart the glow.
        system->Play();
    }
}

void CarParticles::PlayPassStop(bool nearmiss)
{
    engine::ParticleSystem* system = (nearmiss ? passStopNearMiss : passStop).Get();
    // A burst, not a stream: the car asks every step while it clears the crossing, and one burst
    // plays out before the next may start.
    if (system && !system->IsAlive()) system->Emit(std::max(1, static_cast<int>(system->EmissionRate())));
}

void CarParticles::ClearPassStop()
{
    for (auto* system : {passStop.Get(), passStopNearMiss.Get()})
        if (system) {
            system->Clear();
            system->Stop();
        }
}

void CarParticles::ClearAll()
{
    // Only wipes what is visible. Emission flags stay as they are, so a system that is still
    // emitting fills up again.
    for (const auto* system : {&passStop, &passStopNearMiss, &powerup, &smoke, &crashSmoke, &crashSparks})
        Clear(*system);
    for (const auto& trail : tireTrails)
        if (trail) trail->Clear();
}

void CarParticles::TurnOffAll()
{
    TurnSmoke(false);
    TurnCrashSmoke(false);
    TurnTrails(false);
    TurnPowerup(false);
    TurnWaitAura(false, false);
}

// The object's active flag is the state compared with the request. A fade-out keeps the object
// active until it ends, so the tween check is what stops a second fade from starting meanwhile. A
// request that comes during a fade is dropped, even an unanimated one, and has to be repeated to
// take effect.
void CarParticles::TurnWaitAura(bool on, bool animated)
{
    engine::SpriteRenderer* aura = waitingAura.Get();
    if (!aura) return;
    engine::GameObject* object = aura->GetGameObject();
    const bool show = on && !DebugHideWaitingAura;
    // Already shown or hidden as asked: nothing to do, fading or not (asked at every step).
    if (object->ActiveSelf() == show || engine::Tweens::IsTweening(engine::TweenId(aura))) return;
    auto getter = [aura] { return aura->GetColor(); };
    auto setter = [aura](engine::Color c) { aura->SetColor(c); };
    engine::Color color = aura->GetColor();
    if (show) {
        object->SetActive(true);
        // From clear to opaque whatever alpha a cut-short fade left behind.
        color.a = animated ? 0.0f : 1.0f;
        aura->SetColor(color);
        if (animated) engine::Tweens::Fade(getter, setter, 1.0f, 0.05f).SetTarget(aura).SetId(engine::TweenId(aura));
        return;
    }
    if (!animated) {
        object->SetActive(false);
        return;
    }
    engine::Tweens::Fade(getter, setter, 0.0f, 0.035f)
        .SetTarget(aura)
        .SetId(engine::TweenId(aura))
        .OnComplete([ref = engine::Ref<engine::SpriteRenderer>(aura)] {
            // The callback runs after this call has returned, so it holds a reference and tests it
            // before hiding the object.
            if (ref) ref->GetGameObject()->SetActive(false);
        });
}

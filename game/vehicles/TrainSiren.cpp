/*
 * Drives a crossing's lamps, model swell and horn from the single `on` flag. Activate sets the
 * flag, applies it to all three and starts the flash afresh. From then on Update flips `phase`
 * once per `flashPeriod`, and ShowLamps turns LampLit's answer for each lamp into a visible or
 * hidden glow.
 */
#include "game/vehicles/TrainSiren.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/persistence/Settings.h"

REFLECT_TYPE(TrainSiren, engine::Component)
{
    type.Field("model", &TrainSiren::model)
        .Field("lights", &TrainSiren::lights)
        .Field("flashPeriod", &TrainSiren::flashPeriod)
        .Property("On", &TrainSiren::On)
        .Method("Activate", &TrainSiren::Activate);
}

void TrainSiren::Activate(bool value)
{
    const bool changed = on != value;
    on = value;
    for (const auto& light : lights)
        if (light) light->GetGameObject()->SetActive(on);
    if (engine::GameObject* m = model.Get()) {
        engine::Transform* t = m->GetTransform();
        // An unfinished swell would otherwise keep pulling towards the old scale.
        engine::Tweens::KillTarget(t);
        engine::Tweens::Scale(t, on ? 1.2f : 1.0f, 0.35f);
    }
    // A repeated call with the same value leaves the flash where it is; a real change restarts it
    // with lamp 0 lit.
    if (changed) {
        phase = 0;
        phaseTime = 0.0f;
        if (on) ShowLamps();
    }
    engine::AudioSource* horn = GetComponent<engine::AudioSource>();
    if (!horn) return;
    if (!on)
        horn->Stop();
    else if (!horn->IsPlaying() && horn->IsActiveAndEnabled())
        horn->Play();
}

bool TrainSiren::LampLit(int index) const
{
    // With flashing reduced both lamps burn steadily while the siren is on.
    return on && (Tandem::Settings::ReduceFlashing() || (index + phase) % 2 == 0);
}

void TrainSiren::Update()
{
    if (!on || flashPeriod <= 0.0f || Tandem::Settings::ReduceFlashing()) return;
    phaseTime += engine::Time::DeltaTime();
    if (phaseTime < flashPeriod) return;
    // Taking off one period keeps the overshoot: at 0.45 s, reaching 0.47 s leaves 0.02 s for the
    // next phase, so the rhythm does not drift.
    phaseTime -= flashPeriod;
    phase = 1 - phase;
    ShowLamps();
}

void TrainSiren::ShowLamps()
{
    // The lamp objects stay on while the siren is; a lamp goes dark by hiding its glow, and lights
    // up with one fresh halo.
    for (std::size_t i = 0; i < lights.size(); ++i) {
        engine::ParticleSystem* lamp = lights[i].Get();
        if (!lamp) continue;
        const bool lit = LampLit(static_cast<int>(i));
        for (engine::Transform* child : lamp->GetTransform()->Children()) child->GetGameObject()->SetActive(lit);
        if (lit && !Tandem::Settings::ReduceFlashing()) lamp->Emit(1);
    }
}

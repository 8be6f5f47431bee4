/*
 * Fires the burst and books the object's removal in the same call, so the effect needs no
 * per-frame update and no caller to clean up.
 */
#include "game/content/OneShotEffect.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"

REFLECT_TYPE(OneShotEffect, engine::Component)
{
    type.Field("burst", &OneShotEffect::burst).Field("lifetime", &OneShotEffect::lifetime);
}

void OneShotEffect::Start()
{
    for (engine::ParticleSystem* system : GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>())
        system->Emit(burst);
    Destroy(GetGameObject(), lifetime);
}

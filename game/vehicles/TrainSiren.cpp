#include "game/vehicles/TrainSiren.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

REFLECT_TYPE(TrainSiren, engine::Component)
{
    type.Field("model", &TrainSiren::model)
        .Field("lights", &TrainSiren::lights)
        .Method("Activate", &TrainSiren::Activate);
}

void TrainSiren::Activate(bool on)
{
    for (const auto& light : lights)
        if (light) light->GetGameObject()->SetActive(on);
    if (engine::GameObject* m = model.Get()) {
        engine::Transform* t = m->GetTransform();
        engine::Tweens::KillTarget(t);
        engine::Tweens::Scale(t, on ? 1.2f : 1.0f, 0.35f);
    }
}

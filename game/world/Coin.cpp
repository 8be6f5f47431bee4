/*
 * Animates a coin and removes it once taken. Awake stores the model's resting place and Update
 * sets the height from it afresh each frame, so the bobbing never adds up to a drift.
 */
#include "game/world/Coin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "game/session/GameController.h"
#include "game/vehicles/EnemyRoadBase.h"

REFLECT_TYPE(Coin, Obstacle)
{
    type.Field("model", &Coin::model)
        .Field("rotateSpeed", &Coin::rotateSpeed)
        .Field("updownSpeed", &Coin::updownSpeed)
        .Field("updownMagnitude", &Coin::updownMagnitude)
        .Field("baseLength", &Coin::baseLength)
        .Method("Eat", &Coin::Eat);
}

void Coin::Awake()
{
    if (model) baseModelPos = model->GetTransform()->LocalPosition();
}

void Coin::Update()
{
    engine::GameObject* m = model.Get();
    if (!m) return;
    engine::Transform* t = m->GetTransform();
    t->Rotate({0.0f, rotateSpeed * engine::Time::DeltaTime(), 0.0f});
    const auto seconds = static_cast<float>(engine::Time::TimeSinceStart());
    // Maps the sine from −1..1 to 0..1, so with a magnitude of 0.1 the coin rises between 0 and
    // 0.1 above its resting place. `updownSpeed` divides the time: a larger value bobs more
    // slowly.
    const float rise = (std::sin(seconds / updownSpeed) + 1.0f) / 2.0f * updownMagnitude;
    t->SetLocalPosition(baseModelPos + engine::Vector3::Up() * rise);
}

engine::GameObject* Coin::modelObject() const { return model.Get(); }

void Coin::Eat()
{
    if (GameController* controller = GameController::Current()) controller->OnCoinEaten(this);
    // The road drops its reference before the object is destroyed.
    if (EnemyRoadBase* r = road.Get()) std::erase(r->obstacles, engine::Ref<Obstacle>(this));
    engine::Object::Destroy(GetGameObject());
}

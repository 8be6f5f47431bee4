/*
 * Sends one train over the crossing again and again, with sirens sounding ahead of it. OnStart
 * creates the train hidden and turns it along the start of the path; activation starts a routine
 * that waits, sounds the sirens, drives the train through and begins again. Deactivation stops the
 * routine and silences and hides everything. The same train object serves each pass.
 */
#include "game/vehicles/EnemyRoadTrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Instantiate.h"
#include "engine/time/Time.h"
#include "game/session/Level.h"
#include "game/vehicles/CarResources.h"
#include "game/vehicles/EnemyTrain.h"
#include "game/vehicles/SpawnConfig.h"
#include "game/vehicles/TrainSiren.h"
#include "game/world/LevelRoot.h"

REFLECT_TYPE(EnemyRoadTrain, EnemyRoadBase)
{
    type.Field("sirens", &EnemyRoadTrain::sirens).Field("train", &EnemyRoadTrain::train);
}

void EnemyRoadTrain::OnStart()
{
    auto resources = CarResources::Instance();
    LevelRoot* root = currentRoot.Get();
    if (resources && resources->train) {
        train = engine::Instantiate(resources->train, root ? root->enemyParent.Get() : nullptr);
        if (EnemyTrain* t = train.Get()) {
            t->OnSpawned(this);
            t->GetGameObject()->SetActive(false);
            auto at = processedPath ? processedPath->Interpolate(0.0f, true) : std::nullopt;
            const engine::Vector3 forward =
                at ? GetTransform()->TransformDirection(at->Direction()) : engine::Vector3();
            // A missing path gives a zero vector, which has no direction to face, so the train
            // then keeps its own rotation.
            if (forward.SqrMagnitude() > 0.0f) t->GetTransform()->SetForward(forward);
            obstacles.push_back(t);
        }
    }
    SetSirens(false);
}

void EnemyRoadTrain::OnActiveChanged()
{
    if (!active) {
        StopRoutine(trainRoutine);
        trainRoutine = {};
        SetSirens(false);
        if (EnemyTrain* t = train.Get()) t->GetGameObject()->SetActive(false);
        return;
    }
    // The running check keeps two routines from moving the same train.
    if (!trainRoutine.IsRunning()) trainRoutine = StartRoutine(TrainRoutine());
}

engine::Routine EnemyRoadTrain::TrainRoutine()
{
    LevelRoot* root = currentRoot.Get();
    const SpawnConfig defaults;
    const SpawnConfig& config = root && root->level && root->level->spawnConfig ? *root->level->spawnConfig : defaults;
    // Speed and interval are copied before the first wait, so the loop never goes back to the
    // level's config.
    const float trainSpeed = config.trainSpeed;
    const Corvid::RangeFloat interval = config.trainInterval;
    EnemyTrain* first = train.Get();
    const float len = first ? first->ActualLength() : 0.0f;
    engine::Vector3 pos = GetTransform()->Position();
    while (active) {
        if (EnemyTrain* t = train.Get()) t->GetGameObject()->SetActive(false);
        SetSirens(false);
        // The lead is taken out of the drawn interval, so the train enters when the full interval
        // is over. A draw shorter than the lead still gets the whole siren time.
        co_await engine::WaitSeconds{std::max(0.0f, interval.Rnd() - SirenLead)};
        SetSirens(true);
        co_await engine::WaitSeconds{SirenLead};
        EnemyTrain* t = train.Get();
        if (!t) continue;
        t->GetGameObject()->SetActive(true);
        const float front = t->length() * 0.5f;
        // Past the end `d` runs in world units, the model's axis in model units.
        const float toModel = len > 0.0f ? t->length() / len : 1.0f;
        const float pathLength = processedPath ? processedPath->length : 0.0f;
        for (float d = 0.0f; d <= pathLength; d += engine::Time::DeltaTime() * trainSpeed) {
            // Only the position follows the path; the facing stays as OnStart set it.
            pos = WorldPositionAt(d);
            PlaceTrain(front, pos);
            co_await engine::NextFrame{};
        }
        // On past the end of the path until the rear has passed it.
        for (float d = 0.0f; d <= len; d += engine::Time::DeltaTime() * trainSpeed) {
            // `pos` still holds the last point reached on the path. Lowering the local point held
            // there pushes the train forward past it.
            PlaceTrain(front - d * toModel, pos);
            co_await engine::NextFrame{};
        }
    }
    SetSirens(false);
    trainRoutine = {};
}

void EnemyRoadTrain::SetSirens(bool on)
{
    for (const auto& siren : sirens)
        if (siren) siren->Activate(on);
}

void EnemyRoadTrain::PlaceTrain(float localZ, engine::Vector3 pos)
{
    EnemyTrain* t = train.Get();
    if (!t) return;
    engine::GameObject* m = t->model.Get();
    engine::Transform* space = m ? m->GetTransform() : t->GetTransform();
    engine::Transform* body = t->GetTransform();
    // Shifts the whole train by the offset between the model's point and the target, so that point
    // lands on `pos` wherever the model sits inside the train.
    body->SetPosition(body->Position() + pos - space->TransformPoint({0.0f, 0.0f, localZ}));
}

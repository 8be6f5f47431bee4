/*
 * Keeps the run state of a crossing and turns an obstacle's distance into a world pose.
 * StartPlaying builds the path and allows spawning and moving, but nothing runs until Activate.
 * Update then drives timers and spawning on frame time, while FixedUpdate drives movement on
 * physics time, both through hooks that subclasses fill. A crash stops spawning and movement but
 * leaves the road active, so ActiveUpdate goes on.
 */
#include "game/vehicles/EnemyRoadBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "game/world/LevelRoot.h"
#include "game/world/Obstacle.h"

REFLECT_TYPE(EnemyRoadBase, engine::Component)
{
    type.Field("distanceMult", &EnemyRoadBase::distanceMult)
        .Field("pathGroup", &EnemyRoadBase::pathGroup)
        .Field("obstacles", &EnemyRoadBase::obstacles)
        .Field("currentRoot", &EnemyRoadBase::currentRoot)
        .Field("speed", &EnemyRoadBase::speed)
        .Field("distanceRange", &EnemyRoadBase::distanceRange)
        .Field("active", &EnemyRoadBase::active)
        .Field("spawning", &EnemyRoadBase::spawning)
        .Field("moving", &EnemyRoadBase::moving)
        .Field("crashRoad", &EnemyRoadBase::crashRoad)
        .Method("Activate", &EnemyRoadBase::Activate)
        .Method("OnSecondChanceReceived", &EnemyRoadBase::OnSecondChanceReceived);
}

void EnemyRoadBase::StartPlaying(LevelRoot* root, float spd, const SpawnConfig::SpawnDistance& dr)
{
    currentRoot = root;
    processedPath = std::make_unique<Corvid::ProcessedPathGroup>(pathGroup);
    // Hints are places in the previous processed path and mean nothing in the new one.
    pathHints.clear();
    speed = spd;
    distanceRange = dr;
    spawning = true;
    moving = true;
    // Comes last, so that an override finds the path, speed and distance range ready.
    OnStart();
}

void EnemyRoadBase::Activate(bool a)
{
    if (active == a) return;
    // Set before the hook, because overrides read the new value; a repeated value never reaches
    // them.
    active = a;
    OnActiveChanged();
}

void EnemyRoadBase::OnCrashed()
{
    crashRoad = true;
    spawning = false;
    moving = false;
}

void EnemyRoadBase::OnSecondChanceReceived()
{
    crashRoad = false;
    spawning = true;
    moving = true;
}

void EnemyRoadBase::Update()
{
    if (!active) return;
    const float dt = engine::Time::DeltaTime();
    ActiveUpdate(dt);
    if (spawning) SpawnUpdate(dt);
}

void EnemyRoadBase::FixedUpdate()
{
    if (active && moving) MoveUpdate(engine::Time::FixedDeltaTime());
}

void EnemyRoadBase::PlaceOnPath(Obstacle* obstacle, bool sweep)
{
    if (!processedPath) return;
    // A first lookup creates the obstacle's hint at 0; PruneHints removes it later.
    auto at = processedPath->Interpolate(obstacle->distance, true, pathHints[obstacle]);
    if (!at) return;
    engine::Transform* road = GetTransform();
    // The path is in the road's local space, so both point and direction go through its transform.
    const engine::Vector3 position = road->TransformPoint(at->Position());
    const engine::Vector3 forward = road->TransformDirection(at->Direction());
    engine::Transform* t = obstacle->GetTransform();
    const engine::Quaternion rotation =
        forward.SqrMagnitude() > 0.0f ? engine::Quaternion::LookRotation(forward) : t->Rotation();
    // A moving vehicle sweeps with its body so it pushes what it meets; a new one is put in place.
    auto* body = obstacle->GetComponent<engine::Rigidbody>();
    if (sweep && body && body->IsKinematic()) {
        body->MovePosition(position);
        body->MoveRotation(rotation);
    } else {
        t->SetPositionAndRotation(position, rotation);
    }
}

engine::Vector3 EnemyRoadBase::WorldPositionAt(float dist) const
{
    engine::Transform* road = GetTransform();
    auto at = processedPath ? processedPath->Interpolate(dist, true) : std::nullopt;
    return at ? road->TransformPoint(at->Position()) : road->Position();
}

void EnemyRoadBase::PruneHints()
{
    // Every obstacle needs at most one hint, so the full search waits until hints outnumber
    // obstacles, as with five hints for four obstacles.
    if (pathHints.size() <= obstacles.size()) return;
    std::erase_if(pathHints, [&](const auto& entry) {
        return std::none_of(obstacles.begin(), obstacles.end(),
                            [&](const engine::Ref<Obstacle>& o) { return o == entry.first; });
    });
}

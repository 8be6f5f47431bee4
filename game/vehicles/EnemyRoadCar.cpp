/*
 * Runs a stream of traffic with occasional coins, planned against `rolledDistance`, which works
 * like an odometer for the road. GenerateNext sets the readings at which the next car and coin are
 * due, SpawnUpdate creates them at the start of the path once those readings are passed, and
 * MoveUpdate advances the obstacles and the odometer by the same step. That shared step is what
 * turns a planned gap into the same gap on the road.
 */
#include "game/vehicles/EnemyRoadCar.h"

#include <algorithm>

#include "bridge/config/GlobalConfig.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Instantiate.h"
#include "game/session/Level.h"
#include "game/vehicles/CarResources.h"
#include "game/vehicles/EnemyCar.h"
#include "game/world/Coin.h"
#include "game/world/LevelRoot.h"
#include "game/world/PrefabResources.h"

REFLECT_TYPE(EnemyRoadCar, EnemyRoadBase)
{
    type.Field("currentCarDistance", &EnemyRoadCar::currentCarDistance)
        .Field("coinSpawnTime", &EnemyRoadCar::coinSpawnTime)
        .Field("nextCoinRolledDistance", &EnemyRoadCar::nextCoinRolledDistance)
        .Field("nextCoinRolledDistanceMax", &EnemyRoadCar::nextCoinRolledDistanceMax)
        .Field("nextCarRolledDistance", &EnemyRoadCar::nextCarRolledDistance)
        .Field("rolledDistance", &EnemyRoadCar::rolledDistance)
        .Field("nextCarPrefab", &EnemyRoadCar::nextCarPrefab);
}

namespace {

/// Half the world length of a template's obstacle, read from its prototype.
template <typename T> float Half(const engine::TemplateRef<T>& source)
{
    const T* prototype = source.Prototype();
    // Without a prototype the half length is 0, so the caller does not wait for room.
    return prototype ? prototype->ActualLength() * 0.5f : 0.0f;
}

/// A traffic template drawn by the templates' spawn chances; none without templates, or when no
/// template could ever be taken (the draw would not end).
engine::TemplateRef<EnemyCar> DrawEnemy()
{
    auto resources = CarResources::Instance();
    if (!resources) return {};
    const bool anyTakes = std::any_of(resources->enemyCars.begin(), resources->enemyCars.end(), [](const auto& ref) {
        const EnemyCar* prototype = ref.Prototype();
        return prototype && prototype->spawnChance > 0.0f;
    });
    if (!anyTakes) return {};
    // Draws uniformly and keeps the pick with its own chance, repeating until one is kept. With
    // two templates of chance 1 and 0.25, the first comes up four times as often, about 80%
    // against 20%.
    for (;;) {
        engine::TemplateRef<EnemyCar> candidate = resources->GetRandomEnemy();
        const EnemyCar* prototype = candidate.Prototype();
        if (prototype && engine::Random::Value() <= prototype->spawnChance) return candidate;
    }
}

} // namespace

// For example, with n = 2, r = 0.5, an average length of 4 and a multiplier of 1, the gap is 10.
// At reading 100 with `extraDist` 2 the next car is due at 112, and the coin starts between 102
// and 107 and lapses after 109.5, a quarter of the gap before the car. A gap with n below 1 gets
// no coin.
void EnemyRoadCar::GenerateNext(float extraDist)
{
    const auto config = GlobalConfig::Values();
    const int n = distanceRange.Rnd();
    const float r = config->enemyCarDistanceRandomness.Rnd();
    currentCarDistance = (r + static_cast<float>(n)) * config->averageCarLength * distanceMult;
    nextCarRolledDistance = currentCarDistance + rolledDistance + extraDist;
    if (n >= 1) {
        const float u = engine::Random::Range(0.0f, 0.5f);
        nextCoinRolledDistanceMax = nextCarRolledDistance - 0.25f * currentCarDistance;
        nextCoinRolledDistance = rolledDistance + u * currentCarDistance + extraDist;
    } else {
        nextCoinRolledDistance = -1.0f;
    }
    nextCarPrefab = DrawEnemy();
}

void EnemyRoadCar::OnStart()
{
    GenerateNext(0.0f);
    // Overrides the drawn gap so that the first car is due at once and waits only for half its own
    // length.
    nextCarRolledDistance = 0.0f;
    coinSpawnTime = CoinInterval();
}

void EnemyRoadCar::OnActiveChanged()
{
    for (const auto& obstacle : obstacles)
        if (obstacle) obstacle->GetGameObject()->SetActive(active);
}

void EnemyRoadCar::ActiveUpdate(float dt)
{
    if (coinSpawnTime > 0.0f) coinSpawnTime -= dt;
}

void EnemyRoadCar::SpawnUpdate(float)
{
    if (rolledDistance >= nextCarRolledDistance) {
        if (!nextCarPrefab) {
            // Without a traffic template its place in the stream stays empty, so gaps (and their
            // coins) keep coming.
            GenerateNext(0.0f);
            return;
        }
        const float half = Half(nextCarPrefab);
        // The due reading is for the front bumper, but the car is placed by its centre, so it
        // waits half its length more.
        if (rolledDistance - nextCarRolledDistance < half) return;
        SpawnObstacle(nextCarPrefab.Get());
        // The rear half of the new car still has to clear the start, hence the extra distance.
        // With cars of length 4 and a gap of 10, one made at 102 makes the next due at 114 and
        // created at 116: 14 between centres, 10 between bumpers.
        GenerateNext(half);
        return;
    }
    // If the timer outlasts the coin's stretch, this gap simply passes without one.
    if (nextCoinRolledDistance <= 0.0f || rolledDistance < nextCoinRolledDistance ||
        rolledDistance > nextCoinRolledDistanceMax || coinSpawnTime > 0.0f)
        return;
    auto prefabs = PrefabResources::Instance();
    if (!prefabs || !prefabs->coinPrefab) return;
    if (rolledDistance - nextCoinRolledDistance < Half(prefabs->coinPrefab)) return;
    SpawnObstacle(prefabs->coinPrefab.Get());
    coinSpawnTime = CoinInterval();
    // Marks the coin as used, so a gap yields at most one.
    nextCoinRolledDistance = -1.0f;
}

void EnemyRoadCar::MoveUpdate(float dt)
{
    if (!processedPath) return;
    for (const auto& ref : obstacles) {
        Obstacle* obstacle = ref.Get();
        // Once powered through, an obstacle is no longer put on the path, but the removal below
        // still applies to it.
        if (!obstacle || obstacle->isPoweredThrough) continue;
        obstacle->distance += speed * dt;
        PlaceOnPath(obstacle, true);
    }
    const float end = processedPath->length;
    std::erase_if(obstacles, [&](const engine::Ref<Obstacle>& ref) {
        Obstacle* obstacle = ref.Get();
        if (!obstacle) return true;
        if (obstacle->shouldRemoveManually || obstacle->distance >= end || obstacle->OutOfFarView()) {
            engine::Object::Destroy(obstacle->GetGameObject());
            return true;
        }
        return false;
    });
    // Hints are keyed by address, so they are pruned after the removal, before a later obstacle
    // could reuse an address and inherit an old hint.
    PruneHints();
    rolledDistance += speed * dt;
}

Obstacle* EnemyRoadCar::SpawnObstacle(const engine::Template* source)
{
    LevelRoot* root = currentRoot.Get();
    engine::GameObject* made = engine::Instantiate(source, root ? root->enemyParent.Get() : nullptr);
    Obstacle* obstacle = made ? made->GetComponent<Obstacle>() : nullptr;
    if (!obstacle) {
        if (made) {
            engine::Log::Error("Crossing traffic: template '" + made->Name() + "' has no obstacle; dropped");
            engine::Object::Destroy(made);
        }
        return nullptr;
    }
    obstacle->OnSpawned(this);
    // Set directly rather than swept, so the body does not travel through the scene from where it
    // was created.
    PlaceOnPath(obstacle, false);
    obstacles.push_back(obstacle);
    return obstacle;
}

float EnemyRoadCar::CoinInterval() const
{
    LevelRoot* root = currentRoot.Get();
    return root && root->level ? root->level->coinInterval : Level().coinInterval;
}

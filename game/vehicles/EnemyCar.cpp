/*
 * Dresses a traffic car in a random material, attaches the watcher that notices when it leaves the
 * screen, and throws it when a powered-up car hits it. The material choice runs from the road
 * through its level root to the skin holder, and stops quietly at the first missing link.
 */
#include "game/vehicles/EnemyCar.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/EnemyCarSub.h"
#include "game/vehicles/EnemyRoadBase.h"
#include "game/world/LevelRoot.h"
#include "game/world/ReskinBase.h"
#include "game/world/ReskinHolder.h"

REFLECT_TYPE(EnemyCar, EnemyVehicle)
{
    type.Field("spawnChance", &EnemyCar::spawnChance)
        .Field("isOutOfFarView", &EnemyCar::isOutOfFarView)
        .Method("RefreshSkin", &EnemyCar::RefreshSkin);
}

void EnemyCar::OnSpawned(EnemyRoadBase* crossingRoad)
{
    Obstacle::OnSpawned(crossingRoad);
    RefreshSkin();
    // Inactive children are searched too. A car without a renderer gets no watcher to report that
    // it has left the view.
    if (auto* renderer = GetComponentInChildren<engine::MeshRenderer>(true)) {
        auto* sub = renderer->GetGameObject()->AddComponent<EnemyCarSub>();
        sub->car = this;
    }
}

void EnemyCar::RefreshSkin()
{
    const auto* skin = GetComponent<ReskinBase>();
    EnemyRoadBase* r = road.Get();
    LevelRoot* root = r ? r->currentRoot.Get() : nullptr;
    ReskinHolder* holder = root ? root->reskinHolder.Get() : nullptr;
    if (!skin || !holder) return;
    auto found = holder->enemyCarMaterials.find(skin->guid);
    // Without materials for this skin's guid the car keeps the one it has.
    if (found == holder->enemyCarMaterials.end() || found->second.empty()) return;
    const auto& materials = found->second;
    OnReskin(materials[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(materials.size())))]);
}

void EnemyCar::OnReskin(const ReskinObject& obj)
{
    const engine::MaterialPtr material = obj.AsMaterial();
    if (!material) return;
    engine::GameObject* m = model.Get();
    if (auto* renderer = m ? m->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr)
        renderer->SetSharedMaterial(material);
}

void EnemyCar::OnPoweredThrough(Car* car, const engine::Collision& collision)
{
    Obstacle::OnPoweredThrough(car, collision);
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    // A kinematic body ignores forces, so it is released before the push.
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    const engine::Vector3 at = collision.contacts.empty() ? body->Position() : collision.contacts.front().point;
    // Only the direction of the impulse counts, not its strength, and VelocityChange ignores mass.
    // An impulse along +X gives a push of (-8, 7, 0), applied at the contact point so that an
    // off-centre hit also spins the car.
    body->AddForceAtPosition(collision.impulse.Normalized() * -8.0f + engine::Vector3::Up() * 7.0f, at,
                             engine::ForceMode::VelocityChange);
    body->AddTorque(engine::Random::InsideUnitSphere() * 720.0f, engine::ForceMode::VelocityChange);
}

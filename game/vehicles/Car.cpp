/*
 * Drives one car of a convoy along the level's combined path and handles its crashes, near misses
 * and coins. The car's place is a single number, roadDistance, measured to its centre; PathPose
 * turns it into a position and rotation. Each physics step, FixedUpdate refreshes the effects and
 * then Drive advances the distance up to the next stop or the car ahead. MoveNextStop raises
 * stopIndex, which releases the car from its stop, while collisions clear canMove, which halts
 * Drive until a respawn. The level root is told when the car clears a crossing, crashes or reaches
 * the end.
 */
#include "game/vehicles/Car.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Instantiate.h"
#include "engine/time/Time.h"
#include "game/session/GameController.h"
#include "game/ui/EmojiBubble.h"
#include "game/ui/GameSounds.h"
#include "game/vehicles/CarParticles.h"
#include "game/vehicles/EnemyCar.h"
#include "game/vehicles/EnemyRoadBase.h"
#include "game/vehicles/EnemyTrain.h"
#include "game/world/Coin.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapPiece.h"
#include "game/world/PrefabResources.h"
#include "game/world/ReskinBase.h"
#include "game/world/ReskinHolder.h"
#include "game/world/Road.h"

REFLECT_TYPE(Car, engine::Component)
{
    type.Field("rb", &Car::rb)
        .Field("baseLength", &Car::baseLength)
        .Field("model", &Car::model)
        .Field("bc", &Car::bc)
        .Field("tempDisable", &Car::tempDisable)
        .Field("levelRoot", &Car::levelRoot)
        .Field("carParticles", &Car::carParticles)
        .Field("carIndex", &Car::carIndex)
        .Field("cachedLength", &Car::cachedLength)
        .Field("life", &Car::life)
        .Field("stopIndex", &Car::stopIndex)
        .Field("moving", &Car::moving)
        .Field("isAtStop", &Car::isAtStop)
        .Field("roadDistance", &Car::roadDistance)
        .Field("speed", &Car::speed)
        .Field("canMove", &Car::canMove)
        .Field("isCrashed", &Car::isCrashed)
        .Field("speedyEntry", &Car::speedyEntry)
        .Field("passedStopEnd", &Car::passedStopEnd)
        .Field("gotNearMiss", &Car::gotNearMiss)
        .Field("disconnectedFromChain", &Car::disconnectedFromChain)
        .Field("lastRbPosition", &Car::lastRbPosition)
        .Field("lastRbRotation", &Car::lastRbRotation)
        .Field("currentEmoji", &Car::currentEmoji)
        .Property("CarLength", &Car::CarLength)
        .Method("MoveNextStop", &Car::MoveNextStop)
        .Method("RefreshSkin", &Car::RefreshSkin);
}

namespace {

// The guided run's speed factor.
constexpr float PowerupSpeedFactor = 1.5f;

// The tolerance matters because a stopped car's distance was clamped to the line minus half its
// length; adding the half back can land a hair short through rounding, and a plain comparison
// might then never report arrival.
bool Reached(float line, float front) { return engine::Mathf::Approximately(line, front) || line <= front; }

bool PowerupActive()
{
    const GameController* controller = GameController::Current();
    return controller && controller->powerupActive;
}

// Searches inactive objects as well, since StartPlaying hides the model while its renderer is
// still needed for skins.
engine::MeshRenderer* ModelRenderer(const engine::Ref<engine::GameObject>& model)
{
    const engine::GameObject* m = model.Get();
    return m ? m->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
}

} // namespace

// Measures the length in world units by passing it through the model's scale: a baseLength of 4 on
// a model scaled by 1.2 gives 4.8. Without a model, the car's own transform is used.
float Car::CarLength() const
{
    const engine::GameObject* m = model.Get();
    const engine::Transform* t = m ? m->GetTransform() : GetTransform();
    return t->TransformVector({0.0f, 0.0f, baseLength}).Magnitude();
}

void Car::Awake()
{
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = rb.Get()) {
        // Driven along the path by position commands, yet a real body, so a crash can throw it.
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    }
    carParticles = GetComponentInChildren<CarParticles>(true);
    if (CarParticles* particles = carParticles.Get()) particles->TurnOffAll();
}

// carIndex must be set before this call, as both the shader offset and the skin choice depend on
// it. The root is stored first because PathPose and RefreshSkin read the path and the skins
// through it.
void Car::OnSpawnedInRoot(LevelRoot* root)
{
    levelRoot = root;
    roadDistance = 0.0f;
    cachedLength = CarLength();
    if (CarParticles* particles = carParticles.Get()) {
        particles->TurnOffAll();
        particles->ClearAll();
    }
    engine::Vector3 position;
    engine::Quaternion rotation;
    if (PathPose(0.0f, position, rotation)) GetTransform()->SetPositionAndRotation(position, rotation);
    lastRbPosition = GetTransform()->Position();
    lastRbRotation = GetTransform()->Rotation();
    if (engine::MeshRenderer* renderer = ModelRenderer(model)) {
        renderer->KeepAnswered(); // a near miss counts only while the car is on screen
        // The block is read, changed and written back so that other values already set on the
        // renderer survive.
        engine::MaterialPropertyBlock block = renderer->GetPropertyBlock();
        block.SetFloat("_JumpyOffset", static_cast<float>(carIndex));
        renderer->SetPropertyBlock(block);
    }
    RefreshSkin();
}

// The model stays hidden at distance zero; Drive shows it once the car has begun to move along the
// path.
void Car::StartPlaying()
{
    life = 0.0f;
    stopIndex = 0;
    canMove = true;
    UpdateSpeedToMatchLastStop();
    if (CarParticles* particles = carParticles.Get()) particles->ClearAll();
    if (engine::GameObject* m = model.Get()) m->SetActive(false);
}

// stopIndex names the stop the car is heading for or waiting at. Raising it moves Drive's limit on
// to the next stop, and the flags are cleared so that the new crossing can have its own speedy
// entry, near miss and end report.
void Car::MoveNextStop()
{
    GameSounds::Play("send");
    ++stopIndex;
    UpdateSpeedToMatchLastStop();
    speedyEntry = true;
    passedStopEnd = false;
    gotNearMiss = false;
    disconnectedFromChain = false;
}

void Car::SwitchStopIndex(int i)
{
    stopIndex = i;
    UpdateSpeedToMatchLastStop();
}

// The speed belongs to the piece of the stop just left, hence the index minus one: a car sent from
// stop 0 has stopIndex 1 and takes stop 0's speed. If no such stop or piece is found, the current
// speed stays.
void Car::UpdateSpeedToMatchLastStop()
{
    const LevelRoot* root = levelRoot.Get();
    if (!root || !root->combinedPlayPath) return;
    const CombinedPlayPath::StopPoint* stop = root->combinedPlayPath->GetStopPoint(stopIndex - 1, true);
    if (stop && stop->mapPiece) speed = stop->mapPiece->speed;
}

// Stopping Drive is what lets physics take over, because Drive clears the velocities in every step
// it runs.
void Car::OnACarCrashed()
{
    canMove = false;
    SetFreeBody(true);
}

void Car::RespawnAtDistance(int stopIdx, float dist)
{
    stopIndex = stopIdx;
    UpdateSpeedToMatchLastStop();
    roadDistance = dist;
    engine::Vector3 position;
    engine::Quaternion rotation;
    // Without a path the flags and the body are still reset; the car just stays where it is.
    const bool placed = PathPose(dist, position, rotation);
    if (CarParticles* particles = carParticles.Get()) particles->TurnCrashSmoke(false);
    gotNearMiss = false;
    canMove = true;
    isCrashed = false;
    speedyEntry = false;
    // Marks the last crossing as finished, so the car can't crash into an enemy or report the
    // crossing again until MoveNextStop clears the flag.
    passedStopEnd = true;
    SetFreeBody(false);
    if (!placed) return;
    if (engine::Rigidbody* body = rb.Get()) {
        // Body and transform are both set, so neither keeps the crash pose until the next physics
        // step.
        body->SetPosition(position);
        body->SetRotation(rotation);
    }
    GetTransform()->SetPositionAndRotation(position, rotation);
}

// Unlike RespawnAtDistance, this keeps the stop and the distance; the next Drive step steers the
// body back to its place on the path.
void Car::OnPreviousCarsRespawned()
{
    canMove = true;
    SetFreeBody(false);
}

void Car::SetFreeBody(bool gravity)
{
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    body->SetIsKinematic(false);
    body->SetUseGravity(gravity);
    // Leftover motion from a crash would carry on even with gravity off, so it is cleared when the
    // car returns to the path.
    if (!gravity) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

// A crash emoji pushes out the bubble on show, while other types give way to it. Without a root
// the bubble is created with no parent.
void Car::SpawnEmoji(EmojiType emojiType)
{
    if (emojiType == EmojiType::Crash)
        if (EmojiBubble* showing = currentEmoji.Get()) engine::Object::Destroy(showing->GetGameObject());
    if (currentEmoji) return;
    auto prefabs = PrefabResources::Instance();
    if (!prefabs || !prefabs->emojiBubblePrefab) return;
    LevelRoot* root = levelRoot.Get();
    EmojiBubble* bubble = engine::Instantiate(prefabs->emojiBubblePrefab, root ? root->carParent.Get() : nullptr);
    if (!bubble) return;
    bubble->Show(this, emojiType);
    currentEmoji = bubble;
}

void Car::RefreshSkin()
{
    const ReskinBase* skin = GetComponent<ReskinBase>();
    const LevelRoot* root = levelRoot.Get();
    const ReskinHolder* holder = root ? root->reskinHolder.Get() : nullptr;
    if (!skin || !holder) return;
    auto found = holder->carMaterials.find(skin->guid);
    if (found == holder->carMaterials.end() || found->second.empty()) return;
    const int n = static_cast<int>(found->second.size());
    // The double remainder keeps the index in range even for a negative carIndex: with three
    // materials, car 4 takes entry 1 and -1 takes entry 2.
    OnReskin(found->second[static_cast<std::size_t>((carIndex % n + n) % n)].second);
}

void Car::OnReskin(const ReskinObject& obj)
{
    const engine::MaterialPtr material = obj.AsMaterial();
    if (!material) return;
    if (engine::MeshRenderer* renderer = ModelRenderer(model)) renderer->SetSharedMaterial(material);
}

// The convoy order is the order of the root's car list, so the neighbour is one index lower and
// car 0 has none. An inactive car counts as absent and doesn't block the one behind.
const Car* Car::CarAhead() const
{
    const LevelRoot* root = levelRoot.Get();
    if (!root || carIndex < 1 || carIndex > static_cast<int>(root->cars.size())) return nullptr;
    const Car* ahead = root->cars[static_cast<std::size_t>(carIndex - 1)].Get();
    return ahead && ahead->GetGameObject()->ActiveInHierarchy() ? ahead : nullptr;
}

// Returns false, leaving both outputs alone, when there is no path or no point at that distance.
// The last result is kept because a waiting car asks for the same distance step after step.
bool Car::PathPose(float dist, engine::Vector3& position, engine::Quaternion& rotation)
{
    const LevelRoot* root = levelRoot.Get();
    if (!root || !root->combinedPlayPath) return false;
    const CombinedPlayPath& path = *root->combinedPlayPath;
    std::uint32_t distBits = 0;
    // Comparing bit patterns makes the match exact: the kept pose is reused for the identical
    // distance, never for one that is merely close.
    std::memcpy(&distBits, &dist, sizeof dist);
    KeptPose& kept = keptPose;
    if (kept.pathSerial == path.serial && kept.distBits == distBits) {
        const Road* road = kept.road.Get();
        // A living road must still have the transform version seen when the pose was stored, so a
        // moved road forces a new lookup. An empty reference is accepted only if the pose had no
        // road to begin with; otherwise the road has since gone.
        if (road ? kept.onRoad && road->GetTransform()->Version() == kept.roadVersion : !kept.onRoad) {
            position = kept.position;
            rotation = kept.rotation;
            return true;
        }
    }
    auto at = path.Interpolate(dist, true, pathHint);
    if (!at) return false;
    position = at->Position();
    engine::Vector3 euler = engine::Quaternion::FromToRotation(CarLocalForward(), at->Direction()).EulerAngles();
    // Dropping the roll keeps the car from leaning sideways, while pitch and heading still follow
    // the path.
    euler.z = 0.0f;
    rotation = engine::Quaternion::Euler(euler);
    const Road* road = at->road.Get();
    kept = {path.serial, distBits, at->road, road != nullptr, road ? road->GetTransform()->Version() : 0,
            position,    rotation};
    return true;
}

// Life and effects advance even for a halted car, so a crashed one still gets its smoke and trails
// switched off. The effects run before Drive and therefore show the moving and isAtStop values of
// the step before.
void Car::FixedUpdate()
{
    const float dt = engine::Time::FixedDeltaTime();
    life += dt;
    const bool powerup = PowerupActive();
    UpdateEffects(powerup);
    if (!canMove) return;
    Drive(dt, powerup);
}

void Car::UpdateEffects(bool powerup)
{
    CarParticles* particles = carParticles.Get();
    if (!particles) return;
    // Idle smoke waits until the car has lived for one second.
    const bool idle = !moving && !isCrashed && canMove && life >= 1.0f;
    const Car* ahead = CarAhead();
    // Of several cars queued for the same stop, only the front one should show the wait aura. A
    // car waiting for stop 1 gets it once the car ahead has stopIndex 2.
    const bool frontFree = carIndex == 0 || !ahead || ahead->stopIndex > stopIndex;
    particles->TurnSmoke(idle);
    particles->TurnWaitAura(idle && isAtStop && frontFree, true);
    particles->TurnTrails(moving && !isCrashed && canMove && !passedStopEnd && stopIndex > 0);
    particles->TurnPowerup(powerup);
}

void Car::Drive(float dt, bool powerup)
{
    LevelRoot* root = levelRoot.Get();
    if (!root || !root->combinedPlayPath) return;
    const CombinedPlayPath& path = *root->combinedPlayPath;
    if (engine::GameObject* m = model.Get(); m && roadDistance > 0.0f && !m->ActiveSelf()) m->SetActive(true);

    // Distances refer to the car's centre, so half the length is added to find its front and
    // subtracted to find its rear.
    const float half = cachedLength / 2.0f;
    const float total = path.totalLength;
    float limit = total;
    isAtStop = false;
    if (const CombinedPlayPath::StopPoint* stop = path.GetStopPoint(stopIndex, true)) {
        const float stopDist = stop->startInterp.distance;
        limit = std::min(total, stopDist);
        // Judged from the distance before this step's move, so a car arriving now counts as
        // stopped from the next step on.
        isAtStop = Reached(stopDist, roadDistance + half);
    }
    // The limit becomes the rear of the car ahead minus the gap. With that car at 45, a length of
    // 4 and a gap of 1, this car's front may reach 42.
    if (const Car* ahead = CarAhead())
        limit = std::min(limit, ahead->roadDistance - ahead->cachedLength / 2.0f - ConvoyGap);
    // A car longer than the room before its limit would get a negative distance, so it is held at
    // the path's start.
    const float maxDist = std::max(limit - half, 0.0f);

    float v = speed;
    if (powerup) v *= PowerupSpeedFactor;
    if (!passedStopEnd && speedyEntry) v *= SpeedyEntryFactor;
    // The factors multiply: speed 10 with the powerup covers 0.3 units in a step of 0.02 seconds.
    // The clamp also pulls the car back if the limit now lies behind it.
    const float newDist = engine::Mathf::Clamp(roadDistance + v * dt, 0.0f, maxDist);
    // Exact comparison works here because a blocked car is clamped to the very same value in each
    // step.
    moving = newDist != roadDistance;
    roadDistance = newDist;

    engine::Rigidbody* body = rb.Get();
    // Saved before the move command, so these hold the pose from which the step began.
    lastRbPosition = body ? body->Position() : GetTransform()->Position();
    lastRbRotation = body ? body->Rotation() : GetTransform()->Rotation();
    engine::Vector3 position;
    engine::Quaternion rotation;
    if (PathPose(newDist, position, rotation)) {
        if (body) {
            // Contacts on the way (the road, a nudge) must not drift it between the commands.
            body->SetVelocity({});
            body->SetAngularVelocity({});
            body->MovePosition(position);
            body->MoveRotation(rotation);
        } else {
            GetTransform()->SetPositionAndRotation(position, rotation);
        }
    }

    // Three marks follow the end of the crossing just left. With that end at 60 and a car length
    // of 4, the pass effect starts at 56, the entry boost ends at 60, and the crossing counts as
    // passed at 62, when the rear is clear.
    if (moving && !passedStopEnd && stopIndex >= 1)
        if (const CombinedPlayPath::StopPoint* left = path.GetStopPoint(stopIndex - 1, true)) {
            const float endDist = left->endInterp.distance;
            if (roadDistance + cachedLength >= endDist)
                if (CarParticles* particles = carParticles.Get()) particles->PlayPassStop(gotNearMiss);
            if (roadDistance >= endDist) speedyEntry = false;
            if (roadDistance - half >= endDist) OnPassStopEnd();
        }

    // Comes last, so the root sees the distance already updated and nothing in this step acts on
    // the car after its reply.
    if (Reached(total, roadDistance + half)) root->OnCarReachedEnd(this);
}

void Car::OnPassStopEnd()
{
    if (passedStopEnd) return;
    // Set before the root is called, so a crossing is reported once even if the reply leads back
    // here.
    passedStopEnd = true;
    if (LevelRoot* root = levelRoot.Get()) root->OnCarPassStopEnd(this);
}

void Car::OnCollisionEnter(const engine::Collision& collision)
{
    engine::Collider* collider = collision.collider.Get();
    EnemyVehicle* enemy = collider ? collider->GetComponentInParent<EnemyVehicle>() : nullptr;
    // An enemy may carry several colliders, the near-miss zone among them; only its main one can
    // cause a crash.
    if (!enemy || enemy->col != collider) return;
    if (PowerupActive()) {
        enemy->OnPoweredThrough(this, collision);
        return;
    }
    // A car that has cleared the crossing can't be crashed any more, and one already crashed
    // ignores further contacts.
    if (passedStopEnd || isCrashed || enemy->isPoweredThrough) return;
    // Must be cleared before the throw takes effect, or the next Drive step would zero the
    // velocities that Flip adds.
    canMove = false;
    isCrashed = true;
    if (EnemyRoadBase* road = enemy->road.Get()) road->OnCrashed();
    Flip(enemy, collision);
    if (LevelRoot* root = levelRoot.Get()) root->OnCarCrashEnemy(this, enemy);
}

// Rolls the car about its forward axis, with the direction chosen by the side that was hit: a
// contact at local x of 0.8 gives +1, one at -0.8 gives -1. Without contact points the car's own
// position is used, which gives +1.
void Car::Flip(EnemyVehicle* enemy, const engine::Collision& collision)
{
    engine::Transform* t = GetTransform();
    const engine::Vector3 point = collision.contacts.empty() ? t->Position() : collision.contacts.front().point;
    const float side = t->InverseTransformPoint(point).x >= 0.0f ? 1.0f : -1.0f;
    if (engine::Rigidbody* body = rb.Get()) {
        body->AddTorque(t->Forward().Normalized() * 720.0f * side, engine::ForceMode::VelocityChange);
        if (dynamic_cast<EnemyCar*>(enemy) || dynamic_cast<EnemyTrain*>(enemy)) {
            engine::Vector3 along = enemy->GetTransform()->Forward();
            along.y = 0.0f;
            // The upward part dominates: 9.5 against two pushes of 2.5, which add up to 5 when the
            // impulse and the enemy's heading agree. Flattening the heading first keeps a sloping
            // enemy from changing the lift.
            const engine::Vector3 kick =
                engine::Vector3::Up() * 9.5f + collision.impulse.Normalized() * 2.5f + along.Normalized() * 2.5f;
            body->AddForceAtPosition(kick, point, engine::ForceMode::VelocityChange);
        }
    }
    GameSounds::Play("crash");
    if (CarParticles* particles = carParticles.Get()) {
        particles->ClearPassStop();
        particles->PlayCrashSparks();
        particles->TurnCrashSmoke(true);
        particles->TurnSmoke(false);
        particles->TurnTrails(false);
    }
}

void Car::OnTriggerEnter(engine::Collider* other)
{
    if (!other) return;
    if (EnemyVehicle* enemy = other->GetComponentInParent<EnemyVehicle>()) {
        const engine::MeshRenderer* renderer = ModelRenderer(model);
        // A near miss needs a moving car that has left its first stop, and counts once per
        // crossing. A car without a renderer passes the visibility test.
        if (moving && !PowerupActive() && enemy->nearMissCol == other && !gotNearMiss && stopIndex >= 1 &&
            (!renderer || renderer->IsVisible()))
            OnNearMiss();
        // Enemy triggers end here whether or not they counted, so they never reach the coin check.
        return;
    }
    if (Coin* coin = other->GetComponentInParent<Coin>()) coin->Eat();
}

void Car::OnNearMiss()
{
    // Set first to block a repeat from another trigger; Drive also passes it on to the pass
    // effect.
    gotNearMiss = true;
    if (GameController* controller = GameController::Current()) controller->OnCarNearMissAcquired(this);
}

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace engine {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

/// A registered collider. It watches the collider's transform, so a sync looks only at colliders
/// that moved (or changed) since the last one.
struct ColliderEntry final : Transform::Watcher {
    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;
    std::uint64_t order = 0;    // colliders are looked at in the order they were enabled
    Rigidbody* owner = nullptr; // where it was placed: the body it belongs to or rides on
    bool trigger = false;
    bool placed = false;
    bool ownStale = false;
    bool queued = false;                // in the world's list of changed colliders
    std::unique_ptr<PhysicsObject> own; // a static collider's or a trigger's own object
    std::uint64_t seenVersion = ~0ull;
    std::uint64_t seenShape = ~0ull;

    void OnWatchedChange() override { world->ColliderMoved(*this); }
};

struct PhysicsWorld::BodyEntry {
    Rigidbody* body = nullptr;
    std::unique_ptr<PhysicsObject> object;
    bool stale = true;  // a collider may have changed: compare the compound
    bool moved = false; // a kinematic move was applied this step
    bool awake = false; // a dynamic body was awake as the step began
    // Bullet's damping factors for the drags and step they were worked out for.
    float dampedDrag = -1.0f, dampedAngularDrag = -1.0f, dampedStep = -1.0f;
    btScalar linearDamping = 0.0f, angularDamping = 0.0f;
    // Interpolated bodies: the stepped poses before and after the last step, and the transform's
    // version after it (a later move by code means it is drawn where it is).
    Vector3 fromPosition, toPosition;
    Quaternion fromRotation, toRotation;
    std::uint64_t steppedVersion = ~0ull;
};

namespace {

/// Which objects may meet: the layer matrix (through the groups and masks every object is added
/// with), never two static ones, and never a body with a trigger riding on it.
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        auto* a = static_cast<PhysicsObject*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<PhysicsObject*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b) return true;
        if (!a->GetRigidbody() && !b->GetRigidbody()) return false;
        return a->GetRigidbody() != b->GetRigidbody();
    }
};

/// The closest hit on a collider that passes the layer mask (and the trigger rule).
struct ClosestColliderHit final : btCollisionWorld::RayResultCallback {
    ClosestColliderHit(int mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {}

    // Bodies may hold colliders on several layers, so filtering happens per collider below.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        auto* object = static_cast<PhysicsObject*>(r.m_collisionObject->getUserPointer());
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = object ? object->ColliderAt(index) : nullptr;
        if (!c || !c->IsAlive() || (c->IsTrigger() && !hitTriggers)) return m_closestHitFraction;
        int layer = c->GetGameObject()->Layer();
        if (!PhysicsLayers::IsValid(layer) || ((layerMask >> layer) & 1) == 0) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        rigidbody = object->GetRigidbody();
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    int layerMask;
    bool hitTriggers;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    btVector3 normal{0, 0, 0};
};

/// Whether a pair of objects has no contact manifold left from earlier steps.
bool NothingCached(const btBroadphasePair& pair)
{
    if (!pair.m_algorithm) return true;
    static btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    return manifolds.size() == 0;
}

/// Bullet's narrow phase for a pair the broadphase keeps. The broadphase's volumes (stretched ahead
/// of moving objects) meet long before the objects do; two objects whose bounds lie apart (worked
/// out this step for anything awake, with Bullet's contact margin) and that hold no contact from
/// before would find none, so Bullet's compound test is left out for them.
void NearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    const bool compounds =
        static_cast<const btCollisionObject*>(a->m_clientObject)->getCollisionShape()->isCompound() &&
        static_cast<const btCollisionObject*>(b->m_clientObject)->getCollisionShape()->isCompound();
    if (compounds && !TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax) &&
        NothingCached(pair))
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

[[maybe_unused]] const bool registered = SystemRegistry::Register<PhysicsWorld>();

btTransform TransformPose(const Transform* t) { return Pose(t->Position(), t->Rotation()); }

bool SameBits(const btTransform& a, const btTransform& b)
{
    auto same = [](const btVector3& x, const btVector3& y) {
        return std::memcmp(&x[0], &y[0], 3 * sizeof(btScalar)) == 0;
    };
    return same(a.getOrigin(), b.getOrigin()) && same(a.getBasis()[0], b.getBasis()[0]) &&
           same(a.getBasis()[1], b.getBasis()[1]) && same(a.getBasis()[2], b.getBasis()[2]);
}

int Depth(const Transform* t)
{
    int depth = 0;
    for (; t->Parent(); t = t->Parent()) ++depth;
    return depth;
}

/// Bullet damps by (1 − d)^step; the engine's drag multiplies by 1 / (1 + drag · step).
btScalar BulletDamping(float drag, float step)
{
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    return 1.0f - std::pow(1.0f + drag * step, -1.0f / step);
}

} // namespace

PhysicsWorld::PhysicsWorld()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()), solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get())),
      filter(std::make_unique<LayerFilter>())
{
    world->setGravity(ToBt(gravity));
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    dispatcher->setNearCallback(NearPair);
    // Static objects only move when code moves them, and then their bounds are refreshed by hand.
    world->setForceUpdateAllAabbs(false);
    // Traffic moves every step: bounds stretched half a body ahead along its motion let the
    // broadphase look for new neighbours every few steps instead of every step.
    static_cast<btDbvtBroadphase&>(*broadphase).setVelocityPrediction(0.5f);
    // Push overlaps apart by position only, however shallow: the default turns shallow ones into
    // velocity, which launches a body pushed by a kinematic one faster than the pusher moves.
    world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
}

PhysicsWorld::~PhysicsWorld()
{
    for (auto& e : colliders) {
        e->collider->world = nullptr;
        e->collider->entry = nullptr;
        e->collider->GetTransform()->RemoveWatcher(e.get());
        if (e->own) RemoveFromWorld(*e->own);
    }
    for (auto& b : bodies) {
        b->body->world = nullptr;
        b->body->object = nullptr;
        RemoveFromWorld(*b->object);
    }
    colliders.clear();
    bodies.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

PhysicsWorld* PhysicsWorld::Current()
{
    if (!Engine::HasCurrent()) {
        Log::Error("Physics: no engine is running");
        return nullptr;
    }
    return Engine::Current().System<PhysicsWorld>();
}

PhysicsLayers& PhysicsWorld::Layers()
{
    // Read when first needed rather than when the engine starts, so the asset comes from wherever
    // the resources are by then (tests point them at their own folders).
    if (!layersLoaded) {
        layers.Load();
        seenLayerRevision = layers.Revision();
        layersLoaded = true;
    }
    return layers;
}

Rigidbody* PhysicsWorld::OwnerOf(const Collider* collider)
{
    for (const Transform* t = collider->GetTransform(); t; t = t->Parent())
        for (const auto& c : t->GetGameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsAlive() && rb->world) return rb;
    return nullptr;
}

void PhysicsWorld::SetGravity(Vector3 value)
{
    gravity = value;
    world->setGravity(ToBt(value));
    for (auto& b : bodies) ConfigureBody(b->body);
}

// ---- registration ------------------------------------------------------------------------------

PhysicsWorld::BodyEntry* PhysicsWorld::Find(const Rigidbody* body)
{
    for (auto& b : bodies)
        if (b->body == body) return b.get();
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider* collider)
{
    if (collider->entry) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->world = this;
    entry->collider = collider;
    entry->order = ++enabledColliders;
    collider->GetTransform()->AddWatcher(entry.get());
    collider->world = this;
    collider->entry = entry.get();
    ++holders[collider->GetGameObject()];
    Queue(*entry);
    colliders.push_back(std::move(entry));
}

void PhysicsWorld::RemoveCollider(Collider* collider)
{
    collider->world = nullptr;
    ColliderEntry* entry = collider->entry;
    if (!entry) return;
    collider->entry = nullptr;
    Unhold(collider->GetGameObject());
    collider->GetTransform()->RemoveWatcher(entry);
    Detach(*entry);
    std::erase(changed, entry);
    std::erase(destroyed, entry);
    auto it = std::find_if(colliders.begin(), colliders.end(), [&](auto& e) { return e.get() == entry; });
    colliders.erase(it);
}

void PhysicsWorld::Unhold(const GameObject* go)
{
    auto it = holders.find(go);
    if (it != holders.end() && --it->second == 0) holders.erase(it);
}

void PhysicsWorld::ColliderChanged(Collider* collider)
{
    if (collider->entry) Queue(*collider->entry);
}

void PhysicsWorld::ColliderDestroyed(Collider* collider)
{
    if (ColliderEntry* e = collider->entry; e && std::find(destroyed.begin(), destroyed.end(), e) == destroyed.end())
        destroyed.push_back(e);
}

void PhysicsWorld::ColliderMoved(ColliderEntry& e)
{
    if (writingBack)
        carried.push_back(&e); // along with its body's step: in place already
    else
        Queue(e);
}

void PhysicsWorld::Queue(ColliderEntry& e)
{
    if (e.queued) return;
    e.queued = true;
    changed.push_back(&e);
}

void PhysicsWorld::AddBody(Rigidbody* body)
{
    if (Find(body)) return;
    auto entry = std::make_unique<BodyEntry>();
    entry->body = body;
    entry->object = std::make_unique<PhysicsObject>(PhysicsObject::Kind::Body, body);
    Transform* t = body->GetTransform();
    btRigidBody* b = entry->object->Body();
    b->setWorldTransform(TransformPose(t));
    b->setInterpolationWorldTransform(b->getWorldTransform());
    entry->object->seenVersion = t->Version();
    body->world = this;
    body->object = entry->object.get();
    ++holders[body->GetGameObject()];
    bodies.push_back(std::move(entry));
    ConfigureBody(body);
    // The colliders beneath it may belong to it now.
    std::vector<const Transform*> stack{t};
    while (!stack.empty()) {
        const Transform* at = stack.back();
        stack.pop_back();
        for (const auto& c : at->GetGameObject()->Components())
            if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->world == this)
                Queue(*collider->entry);
        stack.insert(stack.end(), at->Children().begin(), at->Children().end());
    }
}

void PhysicsWorld::RemoveBody(Rigidbody* body)
{
    body->world = nullptr;
    body->object = nullptr;
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& b) { return b->body == body; });
    if (it == bodies.end()) return;
    Unhold(body->GetGameObject());
    RemoveFromWorld(*(*it)->object);
    // Its colliders find their new place at the next sync; the triggers riding on it leave now, as
    // their objects still name it.
    for (auto& e : colliders)
        if (e->placed && e->owner == body) {
            if (e->own) {
                RemoveFromWorld(*e->own);
                std::erase(riders, e.get());
            }
            e->own.reset();
            e->placed = false;
            e->owner = nullptr;
            Queue(*e);
        }
    bodies.erase(it);
}

void PhysicsWorld::OnGameObjectFreed(GameObject* go)
{
    // Normally gone already through OnDisable; this covers parts that never got one. Most freed
    // objects hold none, and the lists below are long.
    if (!holders.contains(go)) return;
    for (std::size_t i = colliders.size(); i-- > 0;)
        if (colliders[i]->collider->GetGameObject() == go) RemoveCollider(colliders[i]->collider);
    for (std::size_t i = bodies.size(); i-- > 0;)
        if (bodies[i]->body->GetGameObject() == go) RemoveBody(bodies[i]->body);
}

void PhysicsWorld::Detach(ColliderEntry& e)
{
    if (e.own) {
        RemoveFromWorld(*e.own);
        std::erase(riders, &e);
        e.own.reset();
    } else if (e.placed && e.owner) {
        if (BodyEntry* b = Find(e.owner)) {
            b->object->RemoveCollider(e.collider);
            b->stale = true;
        }
    }
    e.placed = false;
    e.owner = nullptr;
}

void PhysicsWorld::Place(ColliderEntry& e, Rigidbody* owner, bool trigger)
{
    Detach(e);
    BodyEntry* body = owner ? Find(owner) : nullptr;
    e.owner = body ? owner : nullptr;
    e.trigger = trigger;
    e.placed = true;
    if (!trigger && body) {
        body->object->AddCollider(e.collider);
        body->stale = true;
        return;
    }
    const bool rides = body != nullptr;
    e.own = std::make_unique<PhysicsObject>(trigger ? PhysicsObject::Kind::Trigger : PhysicsObject::Kind::Static,
                                            rides ? owner : nullptr);
    e.own->AddCollider(e.collider);
    btCollisionObject* o = e.own->Object();
    int flags = rides ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Riders move every step; static objects sleep so that two of them are never tested together.
    o->forceActivationState(rides ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    e.ownStale = true;
    if (rides) riders.push_back(&e);
}

int PhysicsWorld::LayerOf(const PhysicsObject& object) const
{
    const GameObject* go = nullptr;
    if (object.GetKind() == PhysicsObject::Kind::Body)
        go = object.GetRigidbody()->GetGameObject();
    else if (!object.Colliders().empty() && object.Colliders()[0])
        go = object.Colliders()[0]->GetGameObject();
    int layer = go ? go->Layer() : 0;
    return PhysicsLayers::IsValid(layer) ? layer : 0;
}

void PhysicsWorld::AddToWorld(PhysicsObject& object, int layer)
{
    SimulationChanged();
    object.group = static_cast<int>(1u << layer);
    object.mask = static_cast<int>(Layers().MaskOf(layer));
    if (btRigidBody* b = object.Body()) {
        world->addRigidBody(b, object.group, object.mask);
        // The world resets a body's gravity as it comes in; ours is set per body.
        ConfigureBody(object.GetRigidbody());
    } else {
        world->addCollisionObject(object.Object(), object.group, object.mask);
    }
    object.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(PhysicsObject& object)
{
    if (!object.inWorld) return;
    SimulationChanged();
    if (btRigidBody* b = object.Body())
        world->removeRigidBody(b);
    else
        world->removeCollisionObject(object.Object());
    object.inWorld = false;
}

void PhysicsWorld::ConfigureBody(Rigidbody* rb)
{
    BodyEntry* entry = Find(rb);
    if (!entry) return;
    SimulationChanged();
    btRigidBody* b = entry->object->Body();
    const bool kinematic = rb->isKinematic;
    const bool wasKinematic = b->isKinematicObject();

    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (entry->object->Compound().getNumChildShapes() > 0)
            entry->object->Compound().calculateLocalInertia(rb->mass, inertia);
        else
            inertia.setValue(rb->mass, rb->mass, rb->mass); // no shape yet: a unit sphere's spread
    }
    b->setMassProps(kinematic ? 0.0f : rb->mass, inertia); // a zero mass marks the body static...
    int flags =
        b->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT; // ...which a kinematic body is not
    b->setCollisionFlags(flags);

    auto factor = [&](RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
        return btVector3(HasFlag(rb->constraints, x) ? 0.0f : 1.0f, HasFlag(rb->constraints, y) ? 0.0f : 1.0f,
                         HasFlag(rb->constraints, z) ? 0.0f : 1.0f);
    };
    b->setLinearFactor(factor(RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                              RigidbodyConstraints::FreezePositionZ));
    b->setAngularFactor(factor(RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                               RigidbodyConstraints::FreezeRotationZ));
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(kinematic || !rb->useGravity ? btVector3(0, 0, 0) : ToBt(gravity));
    b->updateInertiaTensor();
    // Bullet's default thresholds put slow bodies to sleep while they visibly still slide.
    b->setSleepingThresholds(0.1f, 0.1f);

    if (kinematic) {
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
        b->activate(true);
    }
    if (wasKinematic != kinematic) {
        // A body handed over to the simulation starts at rest; what it does next is up to forces.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        if (entry->object->inWorld) {
            // Bullet sorts bodies by type as they come in.
            RemoveFromWorld(*entry->object);
            AddToWorld(*entry->object, LayerOf(*entry->object));
        }
    }
}

// ---- stepping ----------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep() { Step(Time::FixedDeltaTime()); }

void PhysicsWorld::Step(float seconds)
{
    if (!(seconds > 0.0f)) return;
    SimulationChanged();
    SyncScene();
    RecordPoses(true);
    PrepareStep(seconds);
    // One step of exactly this length; no sub-steps and no interpolation (that is done for drawing).
    world->stepSimulation(seconds, 0);
    WriteBack();
    RecordPoses(false);
    contacts.Collect(*dispatcher);
    contacts.Deliver();
}

void PhysicsWorld::SyncScene()
{
    // Destroyed parts: Destroy defers their OnDisable to the end of the frame, but they are out now.
    for (std::size_t i = bodies.size(); i-- > 0;)
        if (!bodies[i]->body->IsAlive()) RemoveBody(bodies[i]->body);
    if (!destroyed.empty()) {
        // Last enabled first, as a walk back through the list would meet them.
        std::sort(destroyed.begin(), destroyed.end(), [](auto* x, auto* y) { return x->order > y->order; });
        const std::vector<ColliderEntry*> gone = std::move(destroyed);
        destroyed.clear();
        for (ColliderEntry* e : gone) RemoveCollider(e->collider);
    }

    // Only colliders told of a change since the last sync are looked at, in the order they were
    // enabled, as a walk through the whole list would meet them.
    std::sort(changed.begin(), changed.end(), [](auto* x, auto* y) { return x->order < y->order; });
    for (ColliderEntry* e : changed) {
        Collider* c = e->collider;
        const bool moved = c->GetTransform()->Version() != e->seenVersion || c->ShapeRevision() != e->seenShape;
        Rigidbody* owner = OwnerOf(c);
        if (!e->placed || owner != e->owner || c->IsTrigger() != e->trigger) {
            Place(*e, owner, c->IsTrigger());
        } else if (moved) {
            // Only what moved is refreshed: a static object refreshed leaves Bullet's set of
            // resting objects and is tested against every other object each step.
            if (e->own)
                e->ownStale = true;
            else if (BodyEntry* b = Find(e->owner))
                b->stale = true;
        }
    }

    for (auto& entry : bodies) {
        Rigidbody* rb = entry->body;
        btRigidBody* b = entry->object->Body();
        Transform* t = rb->GetTransform();
        if (t->Version() != entry->object->seenVersion) {
            // Moved by code: the body jumps there, keeping its velocity.
            SimulationChanged();
            b->setWorldTransform(TransformPose(t));
            b->setInterpolationWorldTransform(b->getWorldTransform());
            if (!rb->isKinematic) b->activate(true);
            if (entry->object->inWorld) world->updateSingleAabb(b);
        }
        if (entry->stale) {
            if (entry->object->Refresh(TransformPose(t))) {
                ConfigureBody(rb); // new shapes, new inertia, and a change of the simulation
                if (entry->object->inWorld) world->updateSingleAabb(b);
            }
            entry->stale = false;
        }
    }

    for (ColliderEntry* e : changed) {
        if (!e->own || !e->ownStale) continue;
        Collider* c = e->collider;
        btTransform pose = Pose(c->WorldCenter(), c->WorldRotation());
        SimulationChanged();
        e->own->Refresh(pose);
        if (Rigidbody* rb = e->own->GetRigidbody()) {
            e->own->riderOffset = TransformPose(rb->GetTransform()).inverse() * pose;
            e->own->riderPlaced = false;
        } else {
            e->own->Object()->setWorldTransform(pose);
            if (e->own->inWorld) world->updateSingleAabb(e->own->Object());
        }
        e->ownStale = false;
    }
    PlaceRiders(); // before new riders join the broadphase, which files them where they stand

    // Layers: a changed object layer or collision matrix refilters the object.
    const bool matrixChanged = Layers().Revision() != seenLayerRevision;
    seenLayerRevision = layers.Revision();
    auto refilter = [&](PhysicsObject& object) {
        int layer = LayerOf(object);
        if (object.inWorld && !matrixChanged && object.group == static_cast<int>(1u << layer)) return;
        RemoveFromWorld(object);
        AddToWorld(object, layer);
    };
    for (auto& b : bodies) refilter(*b->object);
    if (matrixChanged) {
        for (auto& e : colliders)
            if (e->own) refilter(*e->own);
    } else {
        for (ColliderEntry* e : changed)
            if (e->own) refilter(*e->own);
    }

    for (auto& b : bodies) b->object->seenVersion = b->body->GetTransform()->Version();
    for (ColliderEntry* e : changed) {
        // Read again, so the transform tells of its next move.
        e->seenVersion = e->collider->GetTransform()->Version();
        e->seenShape = e->collider->ShapeRevision();
        e->queued = false;
    }
    changed.clear();
}

void PhysicsWorld::PrepareStep(float seconds)
{
    for (auto& entry : bodies) {
        Rigidbody* rb = entry->body;
        btRigidBody* b = entry->object->Body();
        entry->moved = false;
        entry->awake = b->isActive();
        if (rb->pendingPosition || rb->pendingRotation) {
            btTransform target = b->getWorldTransform();
            if (rb->pendingPosition) target.setOrigin(ToBt(*rb->pendingPosition));
            if (rb->pendingRotation) target.setRotation(ToBt(rb->pendingRotation->Normalized()));
            rb->pendingPosition.reset();
            rb->pendingRotation.reset();
            // A kinematic body keeps its old interpolation pose: Bullet derives the sweep velocity
            // from the two, and that velocity is what pushes other bodies.
            b->setWorldTransform(target);
            if (!rb->isKinematic) {
                b->setInterpolationWorldTransform(target);
                b->activate(true);
            }
            entry->moved = true;
        }
        if (rb->isKinematic) continue;
        if (rb->pendingAngularAcceleration.SqrMagnitude() > 0.0f) {
            b->setAngularVelocity(b->getAngularVelocity() +
                                  ToBt(rb->pendingAngularAcceleration * seconds) * b->getAngularFactor());
            rb->pendingAngularAcceleration = {};
            b->activate(true);
        }
        bullet::ClampAngularSpeed(b, rb->maxAngularVelocity);
        if (rb->drag != entry->dampedDrag || rb->angularDrag != entry->dampedAngularDrag ||
            seconds != entry->dampedStep) {
            entry->dampedDrag = rb->drag;
            entry->dampedAngularDrag = rb->angularDrag;
            entry->dampedStep = seconds;
            entry->linearDamping = BulletDamping(rb->drag, seconds);
            entry->angularDamping = BulletDamping(rb->angularDrag, seconds);
        }
        b->setDamping(entry->linearDamping, entry->angularDamping);
    }
    PlaceRiders();
}

void PhysicsWorld::PlaceRiders()
{
    for (ColliderEntry* e : riders) {
        Rigidbody* rb = e->own->GetRigidbody();
        if (!rb->object) continue;
        PhysicsObject& rider = *e->own;
        // Compared bit for bit: a body that did not move leaves its riders where they are.
        const btTransform& body = rb->object->Object()->getWorldTransform();
        if (rider.riderPlaced && SameBits(body, rider.riderPlacedFrom)) continue;
        rider.riderPlacedFrom = body;
        rider.riderPlaced = true;
        const btTransform pose = body * rider.riderOffset;
        if (SameBits(pose, rider.Object()->getWorldTransform())) continue;
        rider.Object()->setWorldTransform(pose);
        SimulationChanged();
    }
}

void PhysicsWorld::WriteBack()
{
    writeOrder.clear();
    for (auto& b : bodies) writeOrder.emplace_back(Depth(b->body->GetTransform()), b.get());
    // Parents first, so that a child body's world pose is set against its parent's new one.
    auto shallower = [](auto& x, auto& y) { return x.first < y.first; };
    if (!std::is_sorted(writeOrder.begin(), writeOrder.end(), shallower))
        std::stable_sort(writeOrder.begin(), writeOrder.end(), shallower);
    writingBack = true;
    for (auto& [depth, entry] : writeOrder) {
        Rigidbody* rb = entry->body;
        btRigidBody* b = entry->object->Body();
        if (!rb->isKinematic) bullet::ClampAngularSpeed(b, rb->maxAngularVelocity);
        // A body that fell asleep in this step still moved a little in it.
        if (rb->isKinematic ? !entry->moved : !(entry->awake || b->isActive())) continue;
        const btTransform& pose = b->getWorldTransform();
        rb->GetTransform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    writingBack = false;
    for (auto& b : bodies) b->object->seenVersion = b->body->GetTransform()->Version();
    // Read again once the bodies are all in place, so each transform tells of its next move.
    for (ColliderEntry* e : carried) e->seenVersion = e->collider->GetTransform()->Version();
    carried.clear();
}

void PhysicsWorld::RecordPoses(bool before)
{
    for (auto& entry : bodies) {
        if (entry->body->interpolation != RigidbodyInterpolation::Interpolate) continue;
        const Transform* t = entry->body->GetTransform();
        if (before && t->Version() == entry->steppedVersion) {
            // Where the last step left it: the pose recorded then.
            entry->fromPosition = entry->toPosition;
            entry->fromRotation = entry->toRotation;
            continue;
        }
        (before ? entry->fromPosition : entry->toPosition) = t->Position();
        (before ? entry->fromRotation : entry->toRotation) = t->Rotation();
        if (!before) entry->steppedVersion = t->Version();
    }
}

void PhysicsWorld::LateUpdate()
{
    const float step = Time::FixedDeltaTime();
    const float blend =
        step > 0.0f ? Mathf::Clamp01(static_cast<float>(Engine::Current().TimeData().accumulator / step)) : 1.0f;
    for (auto& entry : bodies) {
        Rigidbody* rb = entry->body;
        if (rb->interpolation != RigidbodyInterpolation::Interpolate) continue;
        Transform* t = rb->GetTransform();
        if (t->Version() != entry->steppedVersion) {
            t->ClearRenderPose(); // not stepped yet, or moved by code since: drawn where it is
            continue;
        }
        t->SetRenderPoseBetween(entry->fromPosition, entry->fromRotation, entry->toPosition, entry->toRotation, blend);
    }
}

// ---- queries -----------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           bool hitTriggers)
{
    const Vector3 dir = direction.Normalized();
    if (!(maxDistance > 0.0f) || dir.SqrMagnitude() == 0.0f) return false;
    SyncForQueries();
    return CastSynced(origin, dir, hit, maxDistance, layerMask, hitTriggers);
}

bool PhysicsWorld::RaycastAlong(const std::vector<Vector3>& points, int layerMask, bool hitTriggers,
                                const std::function<bool(const RaycastHit&)>& accept)
{
    bool synced = false;
    return CastAlong(points, layerMask, hitTriggers, accept, synced);
}

std::size_t PhysicsWorld::RaycastAlongEach(const std::vector<std::vector<Vector3>>& lines, int layerMask,
                                           bool hitTriggers, const std::function<bool(const RaycastHit&)>& accept)
{
    // Nothing moves between the lines either.
    bool synced = false;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (CastAlong(lines[i], layerMask, hitTriggers, accept, synced)) return i;
    return lines.size();
}

bool PhysicsWorld::CastAlong(const std::vector<Vector3>& points, int layerMask, bool hitTriggers,
                             const std::function<bool(const RaycastHit&)>& accept, bool& synced)
{
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vector3 leg = points[i] - points[i - 1];
        const float length = leg.Magnitude();
        if (!(length > 0.0f)) continue;
        // As Raycast(start, leg / length, hit, length) would take it.
        const Vector3 dir = (leg / length).Normalized();
        if (dir.SqrMagnitude() == 0.0f) continue;
        // Nothing moves between the legs, so one sync serves them all.
        if (!synced) SyncForQueries();
        synced = true;
        RaycastHit hit;
        if (CastSynced(points[i - 1], dir, hit, length, layerMask, hitTriggers) && accept(hit)) return true;
    }
    return false;
}

void PhysicsWorld::SyncForQueries()
{
    SyncScene();
    // Asked again with nothing changed, Bullet would find every bound as it left it.
    if (boundsRevision != simulationRevision) {
        world->updateAabbs();
        boundsRevision = simulationRevision;
    }
}

bool PhysicsWorld::CastSynced(Vector3 origin, Vector3 dir, RaycastHit& hit, float maxDistance, int layerMask,
                              bool hitTriggers) const
{
    if (world->getNumCollisionObjects() == 0) return false;

    // An endless ray stops just past the farthest object, which keeps Bullet's float fractions fine.
    btVector3 lo, hi;
    broadphase->getBroadphaseAabb(lo, hi);
    btVector3 from = ToBt(origin);
    float farthest = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        btVector3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
        farthest = std::max(farthest, (p - from).length());
    }
    const float length = std::min(maxDistance, farthest + 1.0f);
    btVector3 to = from + ToBt(dir) * length;

    ClosestColliderHit result(layerMask, hitTriggers);
    world->rayTest(from, to, result);
    if (!result.hasHit()) return false;
    hit.collider = result.collider;
    hit.rigidbody = result.rigidbody;
    hit.distance = result.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(result.normal).Normalized();
    return true;
}

} // namespace engine

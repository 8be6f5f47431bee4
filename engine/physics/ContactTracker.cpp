/*
 * Reads Bullet's contact points after a step, merges them by collider pair and tells both sides
 * what began, lasted or ended. Collect fills the current map; Deliver compares it with the
 * previous one, calls the components through Notify, then makes the current map the previous one.
 * The two run once per step, in that order: a second Collect before Deliver would discard a step.
 * Impulses and normals are stored for side a and negated for side b.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Guard.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// The columns follow the order of Phase, whose value is the index, so a new or moved phase needs
// the same change here.
const char* CallbackName(bool trigger, int phase)
{
    static const char* names[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                      {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    return names[trigger ? 1 : 0][phase];
}

/// The components of an object as they were when the callbacks began; a callback may destroy or
/// add components, so each one is checked again just before its call.
struct Receivers {
    Ref<GameObject> object;
    std::vector<Component*> components;

    // A null object gives an empty list, so Each does nothing for a destroyed object or a static
    // side without a body.
    explicit Receivers(GameObject* go) : object(go)
    {
        if (!go) return;
        components.reserve(go->Components().size());
        for (const auto& c : go->Components()) components.push_back(c.get());
    }
    template <typename Call> void Each(const char* what, Call call) const
    {
        for (std::size_t i = 0; i < components.size(); ++i) {
            GameObject* go = object.Get();
            if (!go) return;
            // Still this object's component at the same place (a freed one leaves the list)?
            const auto& now = go->Components();
            Component* c = components[i];
            // The old index is tried first as the cheap case; the search finds a component that
            // moved when another was removed. Until a match is found `c` may be freed, so it is
            // only compared.
            if (i >= now.size() || now[i].get() != c) {
                auto it = std::find_if(now.begin(), now.end(), [c](const auto& p) { return p.get() == c; });
                if (it == now.end()) continue;
            }
            if (!c->IsActiveAndEnabled()) continue;
            Guard::Run(what, c, [&] { call(c); });
        }
    }
};

} // namespace

void ContactTracker::Collect(btDispatcher& dispatcher)
{
    current.clear();
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        auto* object0 = static_cast<PhysicsObject*>(manifold->getBody0()->getUserPointer());
        auto* object1 = static_cast<PhysicsObject*>(manifold->getBody1()->getUserPointer());
        if (!object0 || !object1) continue;
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            // Only a point that passes this test creates a pair, so if all points are 0.02 apart,
            // a pair that touched in the last step gets its exit.
            if (p.getDistance() > ContactOffset) continue;
            Collider* c0 = object0->ColliderAt(p.m_index0);
            Collider* c1 = object1->ColliderAt(p.m_index1);
            if (!c0 || !c1 || !c0->IsAlive() || !c1->IsAlive()) continue;
            // Ordered by id so the pair keeps one key whichever body Bullet lists first: colliders
            // 9 and 4 give {4, 9}, with 4 as side a. Otherwise a lasting contact could read as an
            // exit and an enter.
            const bool swapped = c1->InstanceId() < c0->InstanceId();
            Key key = swapped ? Key{c1->InstanceId(), c0->InstanceId()} : Key{c0->InstanceId(), c1->InstanceId()};
            auto [it, fresh] = current.try_emplace(key);
            Pair& pair = it->second;
            if (fresh) {
                auto side = [](Collider* c, PhysicsObject* o) {
                    Rigidbody* rb = o->GetRigidbody();
                    return Side{c, c->GetGameObject(), rb, rb ? rb->GetGameObject() : nullptr};
                };
                pair.a = swapped ? side(c1, object1) : side(c0, object0);
                pair.b = swapped ? side(c0, object0) : side(c1, object1);
                pair.trigger = c0->IsTrigger() || c1->IsTrigger();
            }
            // A trigger pair needs only its entry, so it keeps no points and no impulse.
            if (pair.trigger) continue;
            // Bullet's normal points from body 1 to body 0, and the impulse pushes body 0 along it.
            Vector3 normal = bullet::FromBt(p.m_normalWorldOnB);
            if (swapped) normal = -normal;
            Vector3 point = (bullet::FromBt(p.getPositionWorldOnA()) + bullet::FromBt(p.getPositionWorldOnB())) * 0.5f;
            pair.points.push_back({point, normal, p.getDistance()});
            pair.impulseOnA += normal * p.getAppliedImpulse();
        }
    }
    // Runs after the loop because the estimate averages the pair's points from all manifolds.
    for (auto& [key, pair] : current) EstimateKinematicImpulse(pair);
}

void ContactTracker::EstimateKinematicImpulse(Pair& pair)
{
    Rigidbody* a = pair.a.rigidbody.Get();
    Rigidbody* b = pair.b.rigidbody.Get();
    if (pair.trigger || pair.points.empty() || !a || !b || !a->IsKinematic() || !b->IsKinematic()) return;
    // The solver moves neither, so it applies nothing: report what a perfectly inelastic hit of
    // the two masses would exchange, from their closing speed along the contact normal.
    Vector3 normal;
    Vector3 point;
    for (const Point& p : pair.points) {
        normal += p.normalOnA;
        point += p.point;
    }
    normal = normal.Normalized();
    point = point / static_cast<float>(pair.points.size());
    auto pointVelocity = [&](const Rigidbody* rb) {
        return rb->Velocity() + Vector3::Cross(rb->AngularVelocity(), point - rb->Position());
    };
    // The normal points towards a, so approach gives a negative dot product and the minus turns it
    // positive.
    const float closing = -Vector3::Dot(pointVelocity(a) - pointVelocity(b), normal);
    // Parting or resting pairs keep the impulse they had; written this way, a NaN speed stops here
    // too.
    if (!(closing > 0.0f)) return;
    // Masses 2 and 6 give 12 / 8 = 1.5; closing at 4 m/s, the pair exchanges 6 N·s.
    const float reducedMass = a->Mass() * b->Mass() / (a->Mass() + b->Mass());
    pair.impulseOnA = normal * (reducedMass * closing);
}

void ContactTracker::Deliver()
{
    // Callbacks cannot reach the tracker, so the two maps stay put while they run.
    std::vector<std::pair<const Pair*, Phase>> events;
    events.reserve(current.size() + previous.size());
    for (const auto& [key, pair] : current)
        events.emplace_back(&pair, previous.count(key) ? Phase::Stay : Phase::Enter);
    for (auto& [key, pair] : previous)
        if (!current.count(key)) {
            // An exit keeps the sides and trigger flag of the last touching step, but its contacts
            // and impulse no longer hold.
            pair.points.clear();
            pair.impulseOnA = {};
            events.emplace_back(&pair, Phase::Exit);
        }
    for (const auto& [pair, phase] : events) {
        Notify(*pair, true, phase);
        Notify(*pair, false, phase);
    }
    // Swapped only after the loop, as the events point into both maps. The clear then drops the
    // old pairs, so an exit is told once.
    previous.swap(current);
    current.clear();
}

void ContactTracker::Notify(const Pair& pair, bool sideA, Phase phase)
{
    const Side& self = sideA ? pair.a : pair.b;
    const Side& other = sideA ? pair.b : pair.a;
    const char* what = CallbackName(pair.trigger, static_cast<int>(phase));
    // The collider's object, then the body's when that is another one; read when their turn comes,
    // as the first one's callbacks may destroy the second.
    const bool bodyElsewhere = self.bodyObject.Get() != self.object.Get();
    const Ref<GameObject>* holders[2] = {&self.object, bodyElsewhere ? &self.bodyObject : nullptr};

    if (pair.trigger) {
        for (const Ref<GameObject>* holder : holders)
            if (holder)
                Receivers(holder->Get()).Each(what, [&](Component* c) {
                    // Read at each call: an earlier receiver may have destroyed the other side.
                    Collider* otherCollider = other.collider.Get();
                    switch (phase) {
                    case Phase::Enter: c->OnTriggerEnter(otherCollider); break;
                    case Phase::Stay: c->OnTriggerStay(otherCollider); break;
                    case Phase::Exit: c->OnTriggerExit(otherCollider); break;
                    }
                });
        return;
    }

    Collision collision;
    collision.collider = other.collider;
    collision.rigidbody = other.rigidbody;
    collision.gameObject = other.object;
    collision.thisCollider = self.collider;
    // An impulse of (0, 5, 0) on a reads as (0, -5, 0) for b, and the normals flip likewise.
    const float sign = sideA ? 1.0f : -1.0f;
    collision.impulse = pair.impulseOnA * sign;
    collision.contacts.reserve(pair.points.size());
    for (const Point& p : pair.points) collision.contacts.push_back({p.point, p.normalOnA * sign, p.separation});
    for (const Ref<GameObject>* holder : holders)
        if (holder)
            Receivers(holder->Get()).Each(what, [&](Component* c) {
                switch (phase) {
                case Phase::Enter: c->OnCollisionEnter(collision); break;
                case Phase::Stay: c->OnCollisionStay(collision); break;
                case Phase::Exit: c->OnCollisionExit(collision); break;
                }
            });
}

} // namespace engine

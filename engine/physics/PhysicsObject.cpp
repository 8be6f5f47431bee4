/*
 * Keeps a Bullet object's compound shape in step with a list of colliders. Adding or removing a
 * collider only edits the list and sets the dirty flag; Refresh later compares the wanted shapes
 * and poses with those last built and refills the compound if they differ. Compound child i stands
 * for slot i, which lets ColliderAt turn a Bullet index back into a collider.
 */
#include "engine/physics/PhysicsObject.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {

// Bullet rounds convex shapes by a margin inside their extents; thin shapes need a thinner one.
constexpr float DefaultMargin = 0.04f;
constexpr float SmallestExtent = 1e-4f;

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& desc)
{
    if (desc.type == ColliderShape::Type::Sphere)
        return std::make_unique<btSphereShape>(std::max(desc.radius, SmallestExtent));
    btVector3 half(std::max(desc.halfExtents.x, SmallestExtent), std::max(desc.halfExtents.y, SmallestExtent),
                   std::max(desc.halfExtents.z, SmallestExtent));
    auto box = std::make_unique<btBoxShape>(half);
    // A smallest half extent of 0.05 gives a margin of 0.01; from 0.2 upwards the margin stays at
    // 0.04.
    box->setMargin(std::min(DefaultMargin, 0.2f * half[half.minAxis()]));
    return box;
}

bool Near(const btVector3& a, const btVector3& b) { return (a - b).length2() < 1e-10f; }

} // namespace

PhysicsObject::PhysicsObject(Kind kind_, Rigidbody* rigidbody_)
    : kind(kind_), rigidbody(rigidbody_), compound(std::make_unique<btCompoundShape>())
{
    if (kind == Kind::Body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound.get(), btVector3(1, 1, 1));
        object = std::make_unique<btRigidBody>(info);
    } else {
        object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(compound.get());
    }
    object->setUserPointer(this);
}

PhysicsObject::~PhysicsObject() = default;

Collider* PhysicsObject::ColliderAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= colliders.size())
        return colliders.size() == 1 ? colliders[0] : nullptr;
    return colliders[static_cast<std::size_t>(index)];
}

void PhysicsObject::AddCollider(Collider* collider)
{
    colliders.push_back(collider);
    dirty = true;
}

void PhysicsObject::RemoveCollider(Collider* collider)
{
    // Erasing would shift later slots while the compound still has its old children: once slot 1
    // of three empties, a hit on child 2 must still find slot 2.
    std::replace(colliders.begin(), colliders.end(), collider, static_cast<Collider*>(nullptr));
    dirty = true;
}

bool PhysicsObject::Same(const Child& a, const Child& b)
{
    if (a.shape.type != b.shape.type) return false;
    bool sameShape = a.shape.type == ColliderShape::Type::Sphere
                         ? std::fabs(a.shape.radius - b.shape.radius) < 1e-6f
                         : (a.shape.halfExtents - b.shape.halfExtents).SqrMagnitude() < 1e-12f;
    // The absolute value is needed because q and -q are the same rotation.
    return sameShape && Near(a.local.getOrigin(), b.local.getOrigin()) &&
           std::fabs(a.local.getRotation().dot(b.local.getRotation())) > 1.0f - 1e-7f;
}

bool PhysicsObject::Refresh(const btTransform& frame)
{
    std::erase(colliders, nullptr);
    std::vector<Child> wanted;
    wanted.reserve(colliders.size());
    btTransform toLocal = frame.inverse();
    for (Collider* c : colliders)
        wanted.push_back({c->Shape(), toLocal * bullet::Pose(c->WorldCenter(), c->WorldRotation())});
    // The comparison is with the last build, not the last call, so small drifts add up until they
    // trigger a rebuild.
    if (!dirty && wanted.size() == built.size() &&
        std::equal(wanted.begin(), wanted.end(), built.begin(),
                   [](const Child& a, const Child& b) { return Same(a, b); }))
        return false;

    while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    // The compound holds raw pointers to these shapes, so its children have to be removed first.
    shapes.clear();
    for (const Child& child : wanted) {
        shapes.push_back(MakeShape(child.shape));
        compound->addChildShape(child.local, shapes.back().get());
    }
    built = std::move(wanted);
    dirty = false;
    return true;
}

} // namespace engine

/*
 * Keeps a collider's registration and shape changes in step with the physics world, and derives
 * its world-space pose and bounds from the transform. Enabling registers it with the current
 * world; disabling, destruction and shape changes go to the world it is registered with.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider()
{
    if (world) world->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool value)
{
    // Setting the same value again must not cost the world a shape change.
    if (isTrigger == value) return;
    isTrigger = value;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 value)
{
    center = value;
    ShapeChanged();
}

void Collider::ShapeChanged()
{
    // Advances even while unregistered, and before the world is told, so the world sees the new
    // revision.
    ++shapeRevision;
    if (world) world->ColliderChanged(this);
}

void Collider::OnMarkedDestroyed()
{
    if (world) world->ColliderDestroyed(this);
}

Vector3 Collider::WorldCenter() const { return GetTransform()->TransformPoint(center); }

Quaternion Collider::WorldRotation() const { return GetTransform()->Rotation(); }

engine::Bounds Collider::Bounds() const
{
    ColliderShape shape = Shape();
    engine::Bounds bounds;
    bounds.center = WorldCenter();
    if (shape.type == ColliderShape::Type::Sphere) {
        // Rotation can't change a sphere's extents.
        bounds.extents = Vector3::One() * shape.radius;
        return bounds;
    }
    // A rotated box: each world axis gathers the projections of the three half axes.
    Quaternion r = WorldRotation();
    Vector3 ax = r * Vector3(shape.halfExtents.x, 0, 0);
    Vector3 ay = r * Vector3(0, shape.halfExtents.y, 0);
    Vector3 az = r * Vector3(0, 0, shape.halfExtents.z);
    // Absolute values make opposite corners count alike: half extents of 1 turned 45° about y
    // reach about 1.41 on x and z.
    bounds.extents = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                      std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                      std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return bounds;
}

Rigidbody* Collider::AttachedRigidbody() const { return PhysicsWorld::OwnerOf(this); }

void Collider::OnEnable()
{
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(this);
}

void Collider::OnDisable()
{
    if (world) world->RemoveCollider(this);
}

} // namespace engine

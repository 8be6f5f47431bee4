/*
 * Keeps a body's settings in fields and passes its commands on to the Bullet body that the physics
 * world holds for it. Enabling registers the body with the current world, and while it is
 * registered `world` and `object` are set. Settings changed in between reach Bullet through the
 * world, velocities and forces go straight to the Bullet body, and requested moves wait in pending
 * fields for the next step. Unregistered, poses fall back to the transform, velocities read zero,
 * and forces are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

constexpr float SmallestMass = 1e-7f;

} // namespace

Rigidbody::~Rigidbody()
{
    // Deregisters a body that is still registered, so the world is not left holding a pointer to
    // it.
    if (world) world->RemoveBody(this);
}

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(this);
}

void Rigidbody::OnDisable()
{
    GetTransform()->ClearRenderPose(); // out of the simulation: drawn where it is
    if (world) world->RemoveBody(this);
}

// Uses `world` and `object` unchecked, so callers test `object` first. Raising the revision makes
// the next query refresh its bounds.
btRigidBody* Rigidbody::Changing()
{
    world->SimulationChanged();
    return object->Body();
}

void Rigidbody::Configure()
{
    if (world) world->ConfigureBody(this);
}

void Rigidbody::SetIsKinematic(bool value)
{
    // Setting the same value again must not count as a switch, which would bring the body to rest.
    if (isKinematic == value) return;
    isKinematic = value;
    Configure();
}

void Rigidbody::SetUseGravity(bool value)
{
    if (useGravity == value) return;
    useGravity = value;
    Configure();
}

void Rigidbody::SetMass(float value)
{
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(value > 0.0f)) {
        Log::Error("Rigidbody on \"" + Name() + "\": a mass must be above zero (got " + std::to_string(value) + ")");
        return;
    }
    mass = std::max(value, SmallestMass);
    Configure();
}

// Not configured into Bullet: the damping is worked out as each step is prepared.
void Rigidbody::SetDrag(float value) { drag = std::max(value, 0.0f); }

void Rigidbody::SetAngularDrag(float value) { angularDrag = std::max(value, 0.0f); }

void Rigidbody::SetMaxAngularVelocity(float value)
{
    maxAngularVelocity = std::max(value, 0.0f);
    if (object && !isKinematic) bullet::ClampAngularSpeed(object->Body(), maxAngularVelocity);
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation value)
{
    interpolation = value;
    // Nothing would replace the last blended pose any more, so the body would stay drawn there.
    if (value == RigidbodyInterpolation::None && GetGameObject()) GetTransform()->ClearRenderPose();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value)
{
    constraints = value;
    Configure();
}

Vector3 Rigidbody::Velocity() const { return object ? FromBt(object->Body()->getLinearVelocity()) : Vector3{}; }

void Rigidbody::SetVelocity(Vector3 value)
{
    if (!object || isKinematic) return;
    btRigidBody* b = Changing();
    // The factor works per axis: (3, 4, 5) with a factor of (1, 0, 1) becomes (3, 0, 5), so a
    // frozen axis gains no speed.
    b->setLinearVelocity(ToBt(value) * b->getLinearFactor());
    // Bullet does not move a sleeping body, whatever its velocity.
    b->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const { return object ? FromBt(object->Body()->getAngularVelocity()) : Vector3{}; }

void Rigidbody::SetAngularVelocity(Vector3 value)
{
    if (!object || isKinematic) return;
    btRigidBody* b = Changing();
    b->setAngularVelocity(ToBt(value) * b->getAngularFactor());
    bullet::ClampAngularSpeed(b, maxAngularVelocity);
    b->activate(true);
}

Vector3 Rigidbody::Position() const
{
    return object ? FromBt(object->Body()->getWorldTransform().getOrigin()) : GetTransform()->Position();
}

Quaternion Rigidbody::Rotation() const
{
    return object ? FromBt(object->Body()->getWorldTransform().getRotation()) : GetTransform()->Rotation();
}

void Rigidbody::SetPosition(Vector3 value)
{
    // The transform moves with it, which the next sync reads as the same teleport.
    GetTransform()->SetPosition(value);
    if (!object) return;
    btRigidBody* b = Changing();
    btTransform pose = b->getWorldTransform();
    pose.setOrigin(ToBt(value));
    b->setWorldTransform(pose);
    // Bullet derives motion from this second pose, so leaving it behind would make the teleport
    // look like movement.
    b->setInterpolationWorldTransform(pose);
    b->activate(true);
}

void Rigidbody::SetRotation(Quaternion value)
{
    GetTransform()->SetRotation(value);
    if (!object) return;
    btRigidBody* b = Changing();
    btTransform pose = b->getWorldTransform();
    pose.setRotation(ToBt(value.Normalized()));
    b->setWorldTransform(pose);
    b->setInterpolationWorldTransform(pose);
    b->activate(true);
}

void Rigidbody::MovePosition(Vector3 position)
{
    // A later call before the step replaces the earlier target.
    if (object)
        pendingPosition = position;
    else
        GetTransform()->SetPosition(position);
}

void Rigidbody::MoveRotation(Quaternion rotation)
{
    if (object)
        pendingRotation = rotation;
    else
        GetTransform()->SetRotation(rotation);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode)
{
    if (!object || isKinematic) return;
    btRigidBody* b = Changing();
    btVector3 f = ToBt(force);
    // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 3 on a mass
    // of 2 is applied as a force of 6.
    switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->applyCentralForce(f * mass); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * mass); break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode)
{
    if (!object || isKinematic) return;
    btRigidBody* b = Changing();
    btVector3 f = ToBt(force);
    // Bullet wants an offset from the centre of mass, not a world point: position (5, 0, 0) with
    // the centre at (3, 0, 0) gives (2, 0, 0).
    btVector3 arm = ToBt(position) - b->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: b->applyForce(f, arm); break;
    case ForceMode::Acceleration: b->applyForce(f * mass, arm); break;
    case ForceMode::Impulse: b->applyImpulse(f, arm); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * mass, arm); break;
    }
    // An impulse off the centre changes the spin at once, so the limit is applied here as well.
    bullet::ClampAngularSpeed(b, maxAngularVelocity);
    b->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode)
{
    if (!object || isKinematic) return;
    btRigidBody* b = Changing();
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    // Summed up here rather than given to Bullet, whose torques are divided by the inertia.
    case ForceMode::Acceleration: pendingAngularAcceleration += torque; break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
    }
    bullet::ClampAngularSpeed(b, maxAngularVelocity);
    b->activate(true);
}

bool Rigidbody::IsSleeping() const { return object && !isKinematic && !object->Body()->isActive(); }

void Rigidbody::Sleep()
{
    if (!object || isKinematic) return;
    btRigidBody* b = Changing();
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because the plain setter leaves some activation states unchanged. The velocities are
    // cleared first so that waking does not resume the old motion.
    b->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    if (object && !isKinematic) object->Body()->activate(true);
}

} // namespace engine

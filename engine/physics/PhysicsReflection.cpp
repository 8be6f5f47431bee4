// The physics components in the reflection registry, so that templates can carry them.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// PhysicsWorld::ConfigureBody tests the axis flags one by one, so values can be combined:
// FreezePositionX with FreezeRotationY zeroes one linear and one angular factor. The strings are
// separate from the enumerators, and renaming one leaves the other unchanged.
REFLECT_ENUM(RigidbodyConstraints)
{
    type.Value("None", RigidbodyConstraints::None)
        .Value("FreezePositionX", RigidbodyConstraints::FreezePositionX)
        .Value("FreezePositionY", RigidbodyConstraints::FreezePositionY)
        .Value("FreezePositionZ", RigidbodyConstraints::FreezePositionZ)
        .Value("FreezeRotationX", RigidbodyConstraints::FreezeRotationX)
        .Value("FreezeRotationY", RigidbodyConstraints::FreezeRotationY)
        .Value("FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ)
        .Value("FreezePosition", RigidbodyConstraints::FreezePosition)
        .Value("FreezeRotation", RigidbodyConstraints::FreezeRotation)
        .Value("FreezeAll", RigidbodyConstraints::FreezeAll);
}

// Only Interpolate makes the world record poses around a step and blend them for drawing. With a
// step of 0.02 and 0.005 accumulated, the body is drawn a quarter of the way from the old pose to
// the new.
REFLECT_ENUM(RigidbodyInterpolation)
{
    type.Value("None", RigidbodyInterpolation::None).Value("Interpolate", RigidbodyInterpolation::Interpolate);
}

// Values pass through the getters and setters, not straight into fields. IsSleeping has no setter
// here; Sleep and WakeUp are registered as methods instead. As for scale, a drag of 1 at a step of
// 0.02 multiplies velocity by 1 / 1.02, about 0.98, each step.
REFLECT_TYPE(Rigidbody, Component)
{
    type.Property("IsKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic)
        .Property("UseGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity)
        .Property("Mass", &Rigidbody::Mass, &Rigidbody::SetMass)
        .Property("Drag", &Rigidbody::Drag, &Rigidbody::SetDrag)
        .Property("AngularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag)
        .Property("MaxAngularVelocity", &Rigidbody::MaxAngularVelocity, &Rigidbody::SetMaxAngularVelocity)
        .Property("Constraints", &Rigidbody::Constraints, &Rigidbody::SetConstraints)
        .Property("Interpolation", &Rigidbody::Interpolation, &Rigidbody::SetInterpolation)
        .Property("Velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity)
        .Property("AngularVelocity", &Rigidbody::AngularVelocity, &Rigidbody::SetAngularVelocity)
        .Property("Position", &Rigidbody::Position, &Rigidbody::SetPosition)
        .Property("Rotation", &Rigidbody::Rotation, &Rigidbody::SetRotation)
        .Property("IsSleeping", &Rigidbody::IsSleeping)
        .Method("Sleep", &Rigidbody::Sleep)
        .Method("WakeUp", &Rigidbody::WakeUp);
}

// AttachedRigidbody is registered without a setter; the world finds a collider's owner itself, as
// the nearest live, registered body on its object or a parent.
REFLECT_TYPE(Collider, Component)
{
    type.Property("IsTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger)
        .Property("Center", &Collider::Center, &Collider::SetCenter)
        .Property("AttachedRigidbody", &Collider::AttachedRigidbody);
}

REFLECT_TYPE(BoxCollider, Collider) { type.Property("Size", &BoxCollider::Size, &BoxCollider::SetSize); }

REFLECT_TYPE(SphereCollider, Collider) { type.Property("Radius", &SphereCollider::Radius, &SphereCollider::SetRadius); }

} // namespace engine

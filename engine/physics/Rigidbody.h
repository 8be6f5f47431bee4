#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class btRigidBody;

namespace engine {

class PhysicsObject;
class PhysicsWorld;

/// How a force is applied. Force and Acceleration act over the next step; Impulse and VelocityChange
/// act at once. Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag)
{
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

/// How a body is drawn between physics steps: where the last step left it, or blended between the
/// poses of the last two steps (smooth at any frame rate, drawn up to one step behind).
enum class RigidbodyInterpolation { None, Interpolate };

/// A simulated body. Dynamic bodies move under gravity, forces and contacts, and their transform
/// follows the simulation after each physics step. Kinematic bodies move only when told: MovePosition
/// and MoveRotation move them during the next step at the speed that covers the distance, so they
/// push dynamic bodies aside; they still report contacts with everything they touch.
///
/// The body is made of the colliders on its object and its children (down to any child with a
/// Rigidbody of its own). Its centre of mass is its transform's position. Moving the transform from
/// code teleports the body, as do SetPosition and SetRotation.
class Rigidbody final : public Component {
public:
    static constexpr float DefaultMaxAngularVelocity = 7.0f;

    ~Rigidbody() override;
    const char* TypeName() const override { return "Rigidbody"; }

    bool IsKinematic() const { return isKinematic; }
    /// A body switched either way starts at rest.
    void SetIsKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    float Mass() const { return mass; }
    /// Kept above a tiny minimum; a zero or negative mass is refused with an error.
    void SetMass(float value);
    /// Linear damping per second: each step multiplies the velocity by 1 / (1 + Drag · step).
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    /// Radians per second; the angular velocity is cut back to it when changed and around each step.
    float MaxAngularVelocity() const { return maxAngularVelocity; }
    void SetMaxAngularVelocity(float value);
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);
    /// Only drawing is blended: the transform, Position() and every query keep the stepped pose.
    RigidbodyInterpolation Interpolation() const { return interpolation; }
    void SetInterpolation(RigidbodyInterpolation value);

    /// A kinematic body reports the speed of its last sweep; setting velocities, like adding forces,
    /// only acts on dynamic bodies.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 value);
    /// Radians per second about the vector's direction.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 value);

    /// The body's pose in the simulation (the transform catches up after the step).
    Vector3 Position() const;
    void SetPosition(Vector3 value);
    Quaternion Rotation() const;
    void SetRotation(Quaternion value);
    /// Moves the body there in the next step: a kinematic body sweeps there, pushing what it meets;
    /// a dynamic one is put there as the step begins, keeping its velocity.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // A kinematic body ignores forces: make it dynamic first.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// A force at a world point: it also turns the body about its centre of mass.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// With VelocityChange the torque is added to the angular velocity as it is.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Configure();
    /// The simulation's body, about to be changed (registered bodies only).
    btRigidBody* Changing();

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = DefaultMaxAngularVelocity;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    std::optional<Vector3> pendingPosition;
    std::optional<Quaternion> pendingRotation;
    Vector3 pendingAngularAcceleration; // torque in Acceleration mode, added over the next step

    PhysicsWorld* world = nullptr;   // set while registered
    PhysicsObject* object = nullptr; // its object in the simulation, while registered
};

} // namespace engine

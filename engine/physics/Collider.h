#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Bounds.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderEntry;

/// The shape a collider gives the simulation, already scaled to world size.
struct ColliderShape {
    enum class Type { Box, Sphere };
    Type type = Type::Box;
    Vector3 halfExtents; // box
    float radius = 0.0f; // sphere
};

/// A shape that takes part in the physics: solid, or a trigger volume that only reports overlaps.
/// It belongs to the nearest Rigidbody on its object or a parent and moves with it; without one it
/// is static and follows its transform. Enabled and disabled with SetEnabled (or its object's
/// active flag). Scaled by the transform's lossy scale.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    /// Centre of the shape in the transform's local space.
    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);

    /// The world-space box around the collider as it stands now.
    engine::Bounds Bounds() const;
    /// The body this collider moves with, or none for a static collider.
    Rigidbody* AttachedRigidbody() const;

    /// The shape's centre and rotation in the world.
    Vector3 WorldCenter() const;
    Quaternion WorldRotation() const;
    /// The shape in world size.
    virtual ColliderShape Shape() const = 0;
    /// Changes whenever a setter changes the shape, so the simulation knows to rebuild it.
    std::uint64_t ShapeRevision() const { return shapeRevision; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    void OnMarkedDestroyed() override;

    bool isTrigger = false;
    Vector3 center;
    std::uint64_t shapeRevision = 0;
    PhysicsWorld* world = nullptr;  // set while registered
    ColliderEntry* entry = nullptr; // the world's record of it, while registered
};

} // namespace engine

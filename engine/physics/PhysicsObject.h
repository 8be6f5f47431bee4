#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;

/// One object of the Bullet world: a rigidbody with the solid colliders it collects, or a collider
/// on its own (static, or a trigger volume, which may ride on a body). Every object carries a compound
/// shape, so the child index Bullet reports with a contact or a ray hit names the collider.
class PhysicsObject {
public:
    enum class Kind { Body, Static, Trigger };

    /// Body: `rigidbody` is the body; Trigger: the body it rides on, or none.
    PhysicsObject(Kind kind, Rigidbody* rigidbody);
    ~PhysicsObject();
    PhysicsObject(const PhysicsObject&) = delete;
    PhysicsObject& operator=(const PhysicsObject&) = delete;

    Kind GetKind() const { return kind; }
    Rigidbody* GetRigidbody() const { return rigidbody; }
    void SetRigidbody(Rigidbody* value) { rigidbody = value; }
    btCollisionObject* Object() const { return object.get(); }
    /// The Bullet body (Body objects only).
    btRigidBody* Body() const { return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    btCompoundShape& Compound() { return *compound; }

    /// The collider behind a compound child; none once it has left.
    Collider* ColliderAt(int index) const;
    const std::vector<Collider*>& Colliders() const { return colliders; }
    void AddCollider(Collider* collider);
    /// Empties the collider's slot; the compound is rebuilt before the next step.
    void RemoveCollider(Collider* collider);

    /// Rebuilds the compound when a collider's shape or place relative to `frame` (the object's world
    /// pose) has changed; answers whether it did.
    bool Refresh(const btTransform& frame);
    void MarkDirty() { dirty = true; }

    // Set by the world.
    bool inWorld = false;
    int group = 0;
    int mask = 0;
    std::uint64_t seenVersion = 0;                        // the transform version the simulation last matched
    btTransform riderOffset = btTransform::getIdentity(); // a riding trigger's pose relative to its body
    btTransform riderPlacedFrom;                          // the body's pose it was last placed from
    bool riderPlaced = false;                             // ... and whether that still holds

private:
    struct Child {
        ColliderShape shape;
        btTransform local;
    };
    static bool Same(const Child& a, const Child& b);

    Kind kind;
    Rigidbody* rigidbody;
    std::vector<Collider*> colliders; // compound child i
    std::vector<Child> built;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    bool dirty = true;
};

} // namespace engine

#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;

/// One point where two colliders touch, seen from the receiving side.
struct ContactPoint {
    Vector3 point;
    /// Points from the other collider towards this one (the way this side is pushed out).
    Vector3 normal;
    /// Distance between the surfaces along the normal; negative while they overlap.
    float separation = 0.0f;
};

/// A contact between two colliders in one physics step, as the receiving side sees it (a body made
/// of several colliders gets one per pair of colliders that touch). The handles read as none once
/// their targets are destroyed (an exit can come after the other side is gone).
struct Collision {
    Ref<Collider> collider;     // the other collider
    Ref<Rigidbody> rigidbody;   // the body the other collider belongs to, none for a static collider
    Ref<GameObject> gameObject; // the other collider's game object
    Ref<Collider> thisCollider; // the receiving side's collider
    /// Empty for an exit.
    std::vector<ContactPoint> contacts;
    /// Sum of the impulses the solver applied to this side in the step (N·s), along the normals.
    Vector3 impulse;
};

} // namespace engine

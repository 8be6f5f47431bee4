#pragma once
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;

/// What a ray cast hit first. Valid for the moment of the cast.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the body the collider belongs to, none for a static collider
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

} // namespace engine

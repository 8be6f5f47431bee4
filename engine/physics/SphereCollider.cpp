/*
 * Describes a sphere for the simulation from its radius and its transform's scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void SphereCollider::SetRadius(float value)
{
    radius = value;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const
{
    Vector3 s = GetTransform()->LossyScale();
    ColliderShape shape;
    shape.type = ColliderShape::Type::Sphere;
    // The sphere stays round under uneven or mirrored scale: 0.5 with (1, -3, 2) gives 1.5.
    shape.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return shape;
}

} // namespace engine

/*
 * Halves the scaled size into world half extents; a resize raises the shape revision.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::SetSize(Vector3 value)
{
    size = value;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const
{
    Vector3 s = Vector3::Scale(size, GetTransform()->LossyScale()) * 0.5f;
    ColliderShape shape;
    shape.type = ColliderShape::Type::Box;
    // A mirrored scale of -2 on size 1 still gives 1.
    shape.halfExtents = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    return shape;
}

} // namespace engine

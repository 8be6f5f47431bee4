#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Matrix4x4& m)
{
    auto row = [&](int r) { return Vector4(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vector4 a, Vector4 b, float sign) {
        Vector3 n(a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z);
        float d = a.w + sign * b.w;
        const float length = n.Magnitude();
        if (length > 0.0f) {
            n /= length;
            d /= length;
        }
        return Plane{n, d};
    };
    planes = {make(r3, r0, 1), make(r3, r0, -1), make(r3, r1, 1), make(r3, r1, -1), make(r3, r2, 1), make(r3, r2, -1)};
}

bool Frustum::Intersects(const Bounds& b) const
{
    for (const Plane& p : planes) {
        // The corner of the box furthest along the plane's normal.
        const Vector3 far(b.center.x + (p.normal.x >= 0 ? b.extents.x : -b.extents.x),
                          b.center.y + (p.normal.y >= 0 ? b.extents.y : -b.extents.y),
                          b.center.z + (p.normal.z >= 0 ? b.extents.z : -b.extents.z));
        if (Vector3::Dot(p.normal, far) + p.distance < 0.0f) return false;
    }
    return true;
}

} // namespace engine

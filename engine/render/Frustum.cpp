/*
 * Derives six inward-facing planes from a view-projection matrix and tests boxes against them by
 * the corner that lies furthest inward. The constructor fills the planes once. Intersects and
 * Measure then share the same helper, so their verdicts agree, while MovedFrom compares two frusta
 * plane by plane in the same order.
 */
#include "engine/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace engine {

Frustum::Frustum(const Matrix4x4& m)
{
    auto row = [&](int r) { return Vector4(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vector4 a, Vector4 b, float sign) {
        Vector3 n(a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z);
        float d = a.w + sign * b.w;
        const float length = n.Magnitude();
        // Unit normals turn plane values into true distances, which Measure and MovedFrom report.
        if (length > 0.0f) {
            n /= length;
            d /= length;
        }
        return Plane{n, d};
    };
    // Clip space keeps -w <= x <= w, so row 3 plus row 0 bounds x from below and row 3 minus row 0
    // from above; y and z follow alike.
    planes = {make(r3, r0, 1), make(r3, r0, -1), make(r3, r1, 1), make(r3, r1, -1), make(r3, r2, 1), make(r3, r2, -1)};
}

namespace {

/// The distance to the plane of the box's corner furthest along its normal.
template <typename Plane> float Reach(const Plane& p, const Bounds& b)
{
    const Vector3 far(b.center.x + (p.normal.x >= 0 ? b.extents.x : -b.extents.x),
                      b.center.y + (p.normal.y >= 0 ? b.extents.y : -b.extents.y),
                      b.center.z + (p.normal.z >= 0 ? b.extents.z : -b.extents.z));
    return Vector3::Dot(p.normal, far) + p.distance;
}

} // namespace

bool Frustum::Intersects(const Bounds& b) const
{
    for (const Plane& p : planes)
        if (Reach(p, b) < 0.0f) return false;
    return true;
}

Frustum::Margin Frustum::Measure(const Bounds& b) const
{
    Margin margin{1e30f, -1};
    for (int i = 0; i < 6; ++i) {
        const float reach = Reach(planes[static_cast<std::size_t>(i)], b);
        // Stops at the first plane failed, so this depth need not be the worst of the six.
        if (reach < 0.0f) return {reach, i};
        margin.depth = std::min(margin.depth, reach);
    }
    return margin;
}

void Frustum::MovedFrom(const Frustum& earlier, Vector3 origin, std::array<float, 6>& turn,
                        std::array<float, 6>& shift) const
{
    for (std::size_t i = 0; i < 6; ++i) {
        const Plane& now = planes[i];
        const Plane& then = earlier.planes[i];
        turn[i] = (now.normal - then.normal).Magnitude();
        shift[i] = std::fabs((Vector3::Dot(now.normal, origin) + now.distance) -
                             (Vector3::Dot(then.normal, origin) + then.distance));
    }
}

} // namespace engine

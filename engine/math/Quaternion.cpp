/*
 * Implements rotations on top of glm, converting at the boundary because the two types order their
 * components differently. Angles are degrees outside and radians inside. Directions too short to
 * normalize yield the identity, and the interpolation functions take the shorter arc. Euler and
 * EulerAngles must agree on the same axis order, or angles would not survive a round trip.
 */
#include "engine/math/Quaternion.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

float WrapDegrees(float deg)
{
    float r = Mathf::Repeat(deg, 360.0f);
    // Rounding can bring the wrapped value to exactly 360; folding it to 0 keeps the range
    // half-open.
    return r >= 360.0f ? 0.0f : r;
}

} // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg)
{
    glm::quat qx = glm::angleAxis(xDeg * Mathf::Deg2Rad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(yDeg * Mathf::Deg2Rad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(zDeg * Mathf::Deg2Rad, glm::vec3(0, 0, 1));
    // The rightmost rotation acts first, so roll about Z comes before pitch and then yaw.
    return FromGlm(qy * qx * qz);
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis)
{
    Vector3 n = axis.Normalized();
    // Normalized returns zero for a length of 1e-5 or less, which leaves no axis to turn about.
    if (n.SqrMagnitude() == 0.0f) return Identity();
    return FromGlm(glm::angleAxis(angleDeg * Mathf::Deg2Rad, glm::vec3(n.x, n.y, n.z)));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    // Up cross forward gives right: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // Forward parallel to up: any right axis perpendicular to forward will do.
        return FromToRotation(Vector3::Forward(), f);
    }
    // Recomputing up makes the basis orthogonal even when the given up leans towards forward. It
    // needs no normalizing, since f and r are perpendicular unit vectors.
    Vector3 u = Vector3::Cross(f, r);
    glm::mat3 m(glm::vec3(r.x, r.y, r.z), glm::vec3(u.x, u.y, u.z), glm::vec3(f.x, f.y, f.z));
    return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    return FromGlm(glm::rotation(glm::vec3(a.x, a.y, a.z), glm::vec3(b.x, b.y, b.z)));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t)
{
    glm::quat qa = ToGlm(a);
    glm::quat qb = ToGlm(b);
    // q and -q are the same rotation; negating one end when the dot product is negative avoids the
    // long way round.
    if (glm::dot(qa, qb) < 0.0f) qb = -qb;
    return FromGlm(glm::normalize(glm::slerp(qa, qb, t)));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    glm::quat qa = ToGlm(a);
    glm::quat qb = ToGlm(b);
    if (glm::dot(qa, qb) < 0.0f) qb = -qb;
    // A linear blend shortens the quaternion, so it is normalized. Unlike Slerp, the turning speed
    // varies along the way.
    return FromGlm(glm::normalize(qa * (1.0f - t) + qb * t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees)
{
    float angle = Angle(from, to);
    // Returning here also avoids dividing by zero below.
    if (angle == 0.0f) return to;
    // An angle of 90 with maxDegrees 30 gives t = 1/3; the cap at 1 prevents overshooting.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Inverse(Quaternion q) { return FromGlm(glm::inverse(ToGlm(q))); }

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos
    // out of its domain.
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling: 0.7071 gives 45, then
    // 90 degrees. Differences below roughly 0.16 degrees read as 0, so RotateTowards snaps to its
    // target there.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const
{
    // Rotation matrix of R = Ry * Rx * Rz; m[col][row] in glm.
    glm::mat3 m = glm::mat3_cast(glm::normalize(ToGlm(*this)));
    // For this axis order, row 1, column 2 holds minus the sine of the X angle.
    float m12 = m[2][1];
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey;
    float ez;
    // Beyond about 89.2 degrees of pitch, the terms used for yaw and roll shrink towards zero and
    // no longer separate the two.
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(m[2][0], m[2][2]);
        ez = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        ey = std::atan2(-m[0][2], m[0][0]);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::Normalized() const { return FromGlm(glm::normalize(ToGlm(*this))); }

Quaternion Quaternion::operator*(Quaternion o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector3 Quaternion::operator*(Vector3 v) const
{
    glm::vec3 r = ToGlm(*this) * glm::vec3(v.x, v.y, v.z);
    return {r.x, r.y, r.z};
}

} // namespace engine

/*
 * Float vectors of two, three and four components, passed around as plain values with no shared
 * state. Vector2 and Vector3 carry the geometry, built up from Magnitude, Dot and Cross: angles,
 * projections and bounded steps all reduce to these. Lengths too small to give a direction are
 * caught before dividing in the normalizing, projecting and angle functions, which then answer
 * zero. Vector4 only stores and compares.
 */
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// Default construction gives the zero vector. Converts implicitly to Vector3 with z = 0, through
// the constructor there.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const
    {
        float m = Magnitude();
        // A vector no longer than 1e-5 has no dependable direction and becomes zero, so a caller
        // can't assume the result has length 1.
        return m > 1e-5f ? Vector2(x / m, y / m) : Zero();
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t)
    {
        // The weight is clamped, so the result never runs past either end; LerpUnclamped
        // extrapolates instead.
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    /// At most `maxDelta` along the straight line to `target`.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta)
    {
        const Vector2 d{target.x - current.x, target.y - current.y};
        const float m = d.Magnitude();
        // Both tests precede the division by m: the first stops overshoot, the second covers a
        // zero distance when maxDelta is negative. From (0, 0) to (3, 4) by 2, m is 5 and the step
        // is (1.2, 1.6).
        if (m <= maxDelta || m == 0.0f) return target;
        return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta};
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    /// Equal when the two are closer than 1e-5 (squared distance below 1e-10).
    constexpr bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};
// Lets the scalar stand on the left, as in 2.0f * v.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// Component order is x, y, z, with Up along +y and Forward along +z; code that builds directions
// from these constants depends on that.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit: a Vector2 can be passed wherever a Vector3 is expected, lying in
    // the z = 0 plane.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const
    {
        float m = Magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Zero();
    }
    // Explicit because it drops z; the opposite conversion loses nothing and is implicit.
    explicit constexpr operator Vector2() const { return {x, y}; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        // Order matters: Right × Up gives Forward, and swapping the two gives Back. SignedAngle
        // takes its sign from this.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta)
    {
        Vector3 d{target.x - current.x, target.y - current.y, target.z - current.z};
        float m = d.Magnitude();
        // Same rule as in Vector2: reaching the target returns it exactly, and a zero distance
        // never gets to the division.
        if (m <= maxDelta || m == 0.0f) return target;
        return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta, current.z + d.z / m * maxDelta};
    }
    /// Projection of v onto the direction onNormal; zero for a (nearly) zero direction.
    static Vector3 Project(Vector3 v, Vector3 onNormal)
    {
        // Dividing by the squared length means onNormal need not be normalized. For v = (3, 4, 0)
        // and onNormal = (2, 0, 0), sqr is 4, the dot product is 6 and d is 1.5, giving (3, 0, 0).
        float sqr = Dot(onNormal, onNormal);
        if (sqr < Mathf::Epsilon) return Zero();
        float d = Dot(v, onNormal) / sqr;
        return {onNormal.x * d, onNormal.y * d, onNormal.z * d};
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal)
    {
        // Removing the part along the normal leaves the part in the plane: (3, 4, 0) with normal
        // (2, 0, 0) leaves (0, 4, 0). A zero normal projects to zero, so v comes back unchanged.
        Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    /// Unsigned angle in degrees between two directions.
    static float Angle(Vector3 from, Vector3 to)
    {
        // Multiplying the squared lengths first needs one square root instead of two. Inputs need
        // not be normalized; if either is zero, the angle is 0.
        float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the quotient slightly past 1 for parallel vectors, where acos would
        // return NaN, hence the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
    {
        float angle = Angle(from, to);
        // The axis only picks the sign, it doesn't flatten the inputs into its plane. Forward to
        // Right is 90 about Up and -90 about Down. A dot product of exactly zero, as for opposite
        // vectors, keeps the angle positive.
        return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength)
    {
        float m = v.Magnitude();
        // Shortens without turning: (0, 3, 4) limited to 1 is scaled by 0.2 to (0, 0.6, 0.8).
        // Shorter vectors pass through untouched.
        return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
    }
    // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
    // 3, 0). With fmin and fmax, a NaN component yields to the other operand's number.
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    /// Equal when the two are closer than 1e-5 (squared distance below 1e-10).
    constexpr bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    // Index 0 is x and 1 is y; every other index lands on z, with no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares components exactly, unlike the tolerant equality of Vector2 and Vector3.
    constexpr bool operator==(const Vector4&) const = default;
};

} // namespace engine

#pragma once
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

/// A 4x4 matrix, column-major (m[column][row]), acting on column vectors.
struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Perspective projection with a vertical field of view in degrees (clip z in [-1, 1]).
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    /// Orthographic projection of the box [left, right] x [bottom, top] x [zNear, zFar] (clip z in [-1, 1]).
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    Vector3 MultiplyPoint(Vector3 p) const;    // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const; // affine only
    Vector3 MultiplyVector(Vector3 v) const;   // no translation
    Vector4 Multiply(Vector4 v) const;
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
    float operator()(int row, int column) const { return m[column][row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
};

} // namespace engine

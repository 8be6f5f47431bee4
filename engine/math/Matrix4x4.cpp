/*
 * Leaves building, inverting and multiplying matrices to glm, copying in and out, while products
 * with vectors are written out by hand. Both matrix types index by column and then row, so the
 * copies need no transpose. The point and direction helpers share Multiply and differ in the w
 * they supply and in how they treat the resulting w.
 */
#include "engine/math/Matrix4x4.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace engine {
namespace {

glm::mat4 ToGlm(const Matrix4x4& a)
{
    glm::mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r[c][row] = a.m[c][row];
    return r;
}

Matrix4x4 FromGlm(const glm::mat4& g)
{
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c][row] = g[c][row];
    return r;
}

} // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale)
{
    // This constructor takes w first, whereas Quaternion stores it last.
    glm::mat4 rot = glm::mat4_cast(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z));
    // The rightmost factor acts first: scale, rotate, then translate. With scale 2, no rotation
    // and position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
    glm::mat4 r = glm::translate(glm::mat4(1.0f), glm::vec3(position.x, position.y, position.z)) * rot *
                  glm::scale(glm::mat4(1.0f), glm::vec3(scale.x, scale.y, scale.z));
    return FromGlm(r);
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar)
{
    // Left-handed view space (camera looks down +Z).
    return FromGlm(glm::perspectiveLH_NO(fovDeg * Mathf::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar)
{
    return FromGlm(glm::orthoLH_NO(left, right, bottom, top, zNear, zFar));
}

// Expects an invertible matrix; a scale of zero on some axis, for example, has no inverse.
Matrix4x4 Matrix4x4::Inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }
Matrix4x4 Matrix4x4::Transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

Vector4 Matrix4x4::Multiply(Vector4 v) const
{
    Vector4 r;
    r.x = m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w;
    r.y = m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w;
    r.z = m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w;
    r.w = m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    Vector4 r = Multiply({p.x, p.y, p.z, 1.0f});
    // A w of zero skips the divide and returns the raw coordinates.
    float w = r.w != 0.0f ? 1.0f / r.w : 1.0f;
    return {r.x * w, r.y * w, r.z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const
{
    Vector4 r = Multiply({p.x, p.y, p.z, 1.0f});
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    // With w = 0 the translation column contributes nothing, while rotation and scale still apply.
    Vector4 r = Multiply({v.x, v.y, v.z, 0.0f});
    return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

} // namespace engine

#pragma once
#include "engine/math/Vector.h"

/// Component-wise products: Mult(dir, 1, 0, 1) flattens a direction onto the ground plane,
/// Mult(euler, 0, 1, 0) keeps only the yaw.
namespace Corvid::MathExtensions {

constexpr engine::Vector3 Mult(engine::Vector3 v, float x, float y, float z) { return {v.x * x, v.y * y, v.z * z}; }
constexpr engine::Vector3 Mult(engine::Vector3 v, engine::Vector3 other) { return Mult(v, other.x, other.y, other.z); }
constexpr engine::Vector2 Mult(engine::Vector2 v, float x, float y) { return {v.x * x, v.y * y}; }
constexpr engine::Vector2 Mult(engine::Vector2 v, engine::Vector2 other) { return Mult(v, other.x, other.y); }

} // namespace Corvid::MathExtensions

#pragma once
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace Corvid::MathUtils {

/// value wrapped into [0, count): Repeat(-1, 4) = 3, Repeat(9, 4) = 1; 0 when count <= 0.
int Repeat(int value, int count);

/// The point of the line nearest to `point`; linePoint itself for a (nearly) zero direction.
engine::Vector3 ProjectPointOnLine(engine::Vector3 point, engine::Vector3 linePoint, engine::Vector3 lineDir);
/// From the point to the nearest point of the line.
engine::Vector3 PointToLine(engine::Vector3 point, engine::Vector3 linePoint, engine::Vector3 lineDir);

/// Uniform Catmull-Rom curve from p1 (t = 0) to p2 (t = 1).
engine::Vector3 GetCatmullRomPosition(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                      engine::Vector3 p3);

/// The seed key of the seeded picks: HashSHA256.
std::string FastHashString(std::string_view str);
/// SHA-256 of the UTF-8 bytes as 64 lower-case hexadecimal characters.
std::string HashSHA256(std::string_view str);

/// value snapped to the nearest of `steps` evenly spaced points from `from` to `to` (ties to the
/// even step). With fewer than two steps there is only one point: `from`.
float StepSnap(float from, float to, float value, int steps);

} // namespace Corvid::MathUtils

#pragma once
#include <array>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/Bounds.h"

namespace engine {

/// The six planes of a view volume, taken from a view-projection matrix (clip z in [-1, 1]).
class Frustum {
public:
    /// Sees everything (no planes yet).
    Frustum() = default;
    explicit Frustum(const Matrix4x4& viewProjection);
    /// False only when the box lies wholly outside one plane (a conservative test: boxes near a
    /// corner may pass though outside, which costs a draw, never a missing object).
    bool Intersects(const Bounds& bounds) const;

private:
    struct Plane {
        Vector3 normal;
        float distance = 0.0f;
    };
    std::array<Plane, 6> planes{};
};

} // namespace engine

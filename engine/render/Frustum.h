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

    /// The test of Intersects with its margin: `plane` is the first plane the box lies wholly
    /// outside of and `depth` how far outside (negative), or, when it passes, `plane` is -1 and
    /// `depth` how far it reaches inside the nearest plane.
    struct Margin {
        float depth = 0.0f;
        int plane = -1;
    };
    Margin Measure(const Bounds& bounds) const;
    /// How much each plane moved from `earlier`, for points near `origin`: a point within `radius`
    /// of it changes its distance to plane i by at most turn[i] * radius + shift[i].
    void MovedFrom(const Frustum& earlier, Vector3 origin, std::array<float, 6>& turn,
                   std::array<float, 6>& shift) const;

private:
    struct Plane {
        Vector3 normal;
        float distance = 0.0f;
    };
    std::array<Plane, 6> planes{};
};

} // namespace engine

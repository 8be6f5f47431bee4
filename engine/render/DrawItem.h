#pragma once
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// One mesh to draw with one surface, as renderers hand them to the back end.
struct DrawItem {
    MeshPtr mesh;
    Matrix4x4 model;
    SurfaceValues surface;
    Vector4 uvRect{0, 0, 1, 1}; // offset (x, y) and scale (z, w) applied to the mesh's uv
    bool castShadows = false;
    bool receiveShadows = false;
    bool twoSided = false;
    Vector3 sortPoint;  // where the draw counts as being when sorting blended ones
    Vector3 sortExtent; // half the size of its world bounds (zero for draws without one)
    /// Filled by the render system, along the camera's forward: sortPoint's distance for blended
    /// draws, the far side of the bounds for opaque ones.
    float viewDepth = 0.0f;

    bool Blended() const { return surface.Blended(); }
};

using DrawQueue = std::vector<DrawItem>;

} // namespace engine

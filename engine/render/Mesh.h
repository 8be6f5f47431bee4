#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

/// Triangles in object space. Triangles are clockwise seen from their front (left-handed), so the
/// cross product (b - a) x (c - a) points along the front's normal. Normals, texture coordinates
/// and colours are optional per mesh (empty, or one per vertex). The back end uploads the mesh
/// again when `Version()` changes: call `MarkChanged` after editing the arrays.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices; // three per triangle

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// The box around the vertices (recomputed after MarkChanged).
    const Bounds& LocalBounds() const;
    std::uint64_t Version() const { return version; }
    void MarkChanged();
    void Clear();

    /// Shapes centred on the origin. Box: full size; cylinder and cone: along Y, `height` tall;
    /// plane: on XZ facing up; quad: on XY facing -Z (towards a camera looking down +Z).
    static MeshPtr Box(Vector3 size = {1, 1, 1});
    static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static MeshPtr Plane(float width = 10.0f, float depth = 10.0f, int divisions = 1);
    static MeshPtr Quad(float width = 1.0f, float height = 1.0f);

    /// One mesh holding every part, each moved by its matrix (normals follow the rotation and
    /// scale). A part without colours gets white vertices when another part has colours.
    struct Part {
        MeshPtr mesh;
        Matrix4x4 transform;
        /// Tints the part's vertices (lets one draw carry several colours).
        Color color = Color::White();
    };
    static MeshPtr Merge(const std::vector<Part>& parts);

    /// Appends a four-cornered face (corners in order around it) with one normal; winds it to face
    /// along `normal`.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, Vector2 uvMin = {0, 0},
                 Vector2 uvMax = {1, 1});

private:
    mutable Bounds bounds;
    mutable bool boundsDirty = true;
    std::uint64_t version = 1;
};

} // namespace engine

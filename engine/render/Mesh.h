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

    /// A mesh renderer holds this mesh: its edits from now on count in HeldEdits().
    void MarkHeld() { held = true; }
    /// Counts edits of meshes that mesh renderers hold (renderers with meshes of their own, like
    /// text and particles, are looked at every frame anyway): a change means every mesh
    /// renderer's bounds must be looked at again.
    static std::uint64_t HeldEdits();

    /// Shapes centred on the origin. Box: full size; cylinder and cone: along Y, `height` tall;
    /// plane: on XZ facing up; quad: on XY facing -Z (towards a camera looking down +Z).
    static MeshPtr Box(Vector3 size = {1, 1, 1});
    static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static MeshPtr Plane(float width = 10.0f, float depth = 10.0f, int divisions = 1);
    static MeshPtr Quad(float width = 1.0f, float height = 1.0f);

    /// The faceted shapes of the toy-town look (flat normals, one per facet).
    /// Rounded box: full size, edges and corners rounded with radius `bevel` in 2 × `steps` facets.
    static MeshPtr RoundedBox(Vector3 size = {1, 1, 1}, float bevel = 0.1f, int steps = 1);
    /// Ramp: full size, full height at -Z sloping down to the bottom edge at +Z.
    static MeshPtr Wedge(Vector3 size = {1, 1, 1});
    /// A side outline, points as (z, y) in order around it (either way round, convex or not, no
    /// crossing edges), extruded along X `width` wide and centred on x = 0; `bevel` chamfers the
    /// outline's edges on both sides (0: sharp).
    static MeshPtr Extrusion(const std::vector<Vector2>& outline, float width = 1.0f, float bevel = 0.0f);
    /// A cylinder with round ends, along Y, `height` tall in all (at least the diameter).
    static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);

    /// Gives every triangle vertices of its own with the triangle's normal: any shape, faceted.
    void Flatten();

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
    bool held = false;
    std::uint64_t version = 1;
};

} // namespace engine

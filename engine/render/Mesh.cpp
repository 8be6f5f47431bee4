/*
 * Keeps a mesh's cached box and edit counters in step with its arrays, and builds geometry by
 * appending quads or joining whole meshes. Each editing method here ends in MarkChanged, which
 * raises the version and marks the box stale. LocalBounds then recomputes the box on the next
 * request. Edits of held meshes also raise one counter shared by all meshes.
 */
#include "engine/render/Mesh.h"

namespace engine {

const Bounds& Mesh::LocalBounds() const
{
    if (boundsDirty) {
        if (vertices.empty()) {
            bounds = Bounds();
        } else {
            // Starting from a real vertex, not from zero, keeps the origin out of the box of a
            // mesh that lies away from it.
            Vector3 lo = vertices[0], hi = vertices[0];
            for (const Vector3& v : vertices) {
                lo = Vector3::Min(lo, v);
                hi = Vector3::Max(hi, v);
            }
            bounds = Bounds::FromMinMax(lo, hi);
        }
        boundsDirty = false;
    }
    return bounds;
}

namespace {
std::uint64_t heldEdits = 0;
} // namespace

std::uint64_t Mesh::HeldEdits() { return heldEdits; }

void Mesh::MarkChanged()
{
    ++version;
    boundsDirty = true;
    if (held) ++heldEdits;
}

void Mesh::Clear()
{
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    MarkChanged();
}

void Mesh::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, Vector2 uvMin, Vector2 uvMax)
{
    // Taken before the insert, so the new indices start after the existing corners: with 8
    // vertices present, the quad uses 8 to 11.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    normals.insert(normals.end(), {normal, normal, normal, normal});
    uv.insert(uv.end(), {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}});
    // For a = (0,0,0), b = (1,0,0), c = (1,1,0) the cross product is (0,0,1); with normal (0,0,-1)
    // the dot is -1, so the second order is taken.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), normal) >= 0.0f)
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    MarkChanged();
}

MeshPtr Mesh::Merge(const std::vector<Part>& parts)
{
    auto out = std::make_shared<Mesh>();
    out->name = "Merged";
    bool anyColors = false;
    std::size_t vertexCount = 0, indexCount = 0;
    for (const Part& p : parts) {
        if (!p.mesh) continue;
        if (!p.mesh->colors.empty() || !(p.color == Color::White())) anyColors = true;
        vertexCount += p.mesh->vertices.size();
        // Rounds down to whole triangles, matching the copy loop below: 8 indices count as 6.
        indexCount += p.mesh->indices.size() / 3 * 3;
    }
    out->vertices.reserve(vertexCount);
    out->normals.reserve(vertexCount);
    out->uv.reserve(vertexCount);
    if (anyColors) out->colors.reserve(vertexCount);
    out->indices.reserve(indexCount);
    for (const Part& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale;
        // their length may change, hence Normalized below.
        const Matrix4x4 normalMatrix = p.transform.Inverse().Transpose();
        const Vector3 x = p.transform.MultiplyVector({1, 0, 0}), y = p.transform.MultiplyVector({0, 1, 0}),
                      z = p.transform.MultiplyVector({0, 0, 1});
        // Negative when the transform flips handedness: scale (-1,1,1) gives x × y = (0,0,-1), and
        // its dot with z is -1.
        const bool mirrored = Vector3::Dot(Vector3::Cross(x, y), z) < 0.0f;
        const auto base = static_cast<std::uint32_t>(out->vertices.size());
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            out->vertices.push_back(p.transform.MultiplyPoint3x4(m.vertices[i]));
            out->normals.push_back(i < m.normals.size() ? normalMatrix.MultiplyVector(m.normals[i]).Normalized()
                                                        : Vector3::Up());
            out->uv.push_back(i < m.uv.size() ? m.uv[i] : Vector2());
            if (anyColors) out->colors.push_back((i < m.colors.size() ? m.colors[i] : Color::White()) * p.color);
        }
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            // A mirroring transform turns the winding round; swap two corners to keep fronts in front.
            out->indices.push_back(base + m.indices[i]);
            out->indices.push_back(base + m.indices[mirrored ? i + 2 : i + 1]);
            out->indices.push_back(base + m.indices[mirrored ? i + 1 : i + 2]);
        }
    }
    out->MarkChanged();
    return out;
}

} // namespace engine

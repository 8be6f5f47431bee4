// The procedural shapes of Mesh.
#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

/// Appends a triangle wound so that its front faces along `facing`.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 facing)
{
    const Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (Vector3::Dot(n, facing) >= 0.0f)
        m.indices.insert(m.indices.end(), {a, b, c});
    else
        m.indices.insert(m.indices.end(), {a, c, b});
}

std::uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv)
{
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

/// A flat disc of `segments` wedges at height y, facing along `normal`.
void AddDisc(Mesh& m, float radius, float y, int segments, Vector3 normal)
{
    const std::uint32_t center = AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        AddVertex(m, {c * radius, y, s * radius}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < segments; ++i)
        AddTriangle(m, center, center + 1 + static_cast<std::uint32_t>(i), center + 2 + static_cast<std::uint32_t>(i),
                    normal);
}

MeshPtr Named(const char* name)
{
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

} // namespace

MeshPtr Mesh::Box(Vector3 size)
{
    auto m = Named("Box");
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const Vector3 axes[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                                {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : axes) {
        const Vector3 n = f[0], u = f[1], v = f[2];
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
        m->AddQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
    }
    return m;
}

MeshPtr Mesh::Cylinder(float radius, float height, int segments)
{
    segments = std::max(3, segments);
    auto m = Named("Cylinder");
    const float top = height * 0.5f, bottom = -height * 0.5f;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = 2.0f * Mathf::PI * t;
        const Vector3 n(std::cos(a), 0, std::sin(a));
        AddVertex(*m, {n.x * radius, bottom, n.z * radius}, n, {t, 0});
        AddVertex(*m, {n.x * radius, top, n.z * radius}, n, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        const auto b = static_cast<std::uint32_t>(i * 2);
        const Vector3 outward = m->normals[b] + m->normals[b + 2];
        AddTriangle(*m, b, b + 2, b + 3, outward);
        AddTriangle(*m, b, b + 3, b + 1, outward);
    }
    AddDisc(*m, radius, top, segments, Vector3::Up());
    AddDisc(*m, radius, bottom, segments, Vector3::Down());
    m->MarkChanged();
    return m;
}

MeshPtr Mesh::Cone(float radius, float height, int segments)
{
    segments = std::max(3, segments);
    auto m = Named("Cone");
    const float top = height * 0.5f, bottom = -height * 0.5f;
    // The side normal leans up by the slope's angle.
    const float slope = height > 0.0f ? radius / height : 0.0f;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = 2.0f * Mathf::PI * t;
        const Vector3 n = Vector3(std::cos(a), slope, std::sin(a)).Normalized();
        AddVertex(*m, {std::cos(a) * radius, bottom, std::sin(a) * radius}, n, {t, 0});
    }
    const auto apexStart = static_cast<std::uint32_t>(m->vertices.size());
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * Mathf::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const Vector3 n = Vector3(std::cos(a), slope, std::sin(a)).Normalized();
        AddVertex(*m, {0, top, 0}, n, {(static_cast<float>(i) + 0.5f) / static_cast<float>(segments), 1});
    }
    for (int i = 0; i < segments; ++i) {
        const auto b = static_cast<std::uint32_t>(i);
        AddTriangle(*m, b, b + 1, apexStart + b, m->normals[apexStart + b]);
    }
    AddDisc(*m, radius, bottom, segments, Vector3::Down());
    m->MarkChanged();
    return m;
}

MeshPtr Mesh::Sphere(float radius, int segments, int rings)
{
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto m = Named("Sphere");
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = Mathf::PI * v; // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = 2.0f * Mathf::PI * u;
            const Vector3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            AddVertex(*m, n * radius, n, {u, 1.0f - v});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + 1, c = a + row, d = a + row + 1;
            const Vector3 outward = m->normals[a] + m->normals[b] + m->normals[c] + m->normals[d];
            // The rows at the poles shrink to a point: one triangle per wedge there.
            if (r != 0) AddTriangle(*m, a, b, d, outward);
            if (r != rings - 1) AddTriangle(*m, a, d, c, outward);
        }
    m->MarkChanged();
    return m;
}

MeshPtr Mesh::Plane(float width, float depth, int divisions)
{
    divisions = std::max(1, divisions);
    auto m = Named("Plane");
    const auto n = static_cast<std::uint32_t>(divisions + 1);
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(divisions);
            const float v = static_cast<float>(z) / static_cast<float>(divisions);
            AddVertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::Up(), {u, v});
        }
    for (std::uint32_t z = 0; z < n - 1; ++z)
        for (std::uint32_t x = 0; x < n - 1; ++x) {
            const std::uint32_t a = z * n + x;
            AddTriangle(*m, a, a + 1, a + n + 1, Vector3::Up());
            AddTriangle(*m, a, a + n + 1, a + n, Vector3::Up());
        }
    m->MarkChanged();
    return m;
}

MeshPtr Mesh::Quad(float width, float height)
{
    auto m = Named("Quad");
    const float w = width * 0.5f, h = height * 0.5f;
    m->AddQuad({-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}, Vector3::Back());
    return m;
}

} // namespace engine

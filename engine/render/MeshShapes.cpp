// The procedural shapes of Mesh.
#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

/// Appends a triangle wound so that its front faces along `facing`.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 facing)
{
    // The cross product points out of the front, so a negative dot product with facing means the
    // corners must be swapped. A triangle without area gives 0 and keeps its order.
    const Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (Vector3::Dot(n, facing) >= 0.0f)
        m.indices.insert(m.indices.end(), {a, b, c});
    else
        m.indices.insert(m.indices.end(), {a, c, b});
}

// Grows the three arrays together so they stay one entry per vertex, and returns the new vertex's
// index. Colours are not touched, and the caller has to call MarkChanged once the shape is
// complete.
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
    // The centre comes first and the rim follows it directly, which is what the index sums below
    // rely on.
    const std::uint32_t center = AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
    // The rim has segments + 1 points, the last one repeating the first, so the final wedge can
    // use center + 2 + i without wrapping round.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        AddVertex(m, {c * radius, y, s * radius}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < segments; ++i)
        AddTriangle(m, center, center + 1 + static_cast<std::uint32_t>(i), center + 2 + static_cast<std::uint32_t>(i),
                    normal);
}

/// Appends a triangle with vertices of its own and its facet's normal, front along `facing`;
/// slivers with no area are left out.
void AddFlatTriangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 facing)
{
    Vector3 n = Vector3::Cross(b - a, c - a);
    // The squared length of the cross product is the square of twice the area, so this drops
    // triangles whose doubled area is under 1e-6. It also keeps Normalized below away from a zero
    // vector.
    if (n.SqrMagnitude() < 1e-12f) return;
    // Swapping two corners reverses the cross product, so the normal is negated with them and
    // still matches the winding.
    if (Vector3::Dot(n, facing) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    n = n.Normalized();
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vector3& p : {a, b, c}) AddVertex(m, p, n, {0, 0});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

float Cross2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one, and 0 for
// an empty list. The unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 and halves it to 1.
float SignedArea(const std::vector<Vector2>& points)
{
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) area += Cross2(points[i], points[(i + 1) % points.size()]);
    return area * 0.5f;
}

// Expects a, b, c counter-clockwise: the point must lie left of, or on, each edge. Points on the
// border count as inside, so a corner touching a candidate ear blocks it.
bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c)
{
    return Cross2(b - a, p - a) >= 0.0f && Cross2(c - b, p - b) >= 0.0f && Cross2(a - c, p - c) >= 0.0f;
}

/// Ear clipping of a counter-clockwise polygon: three indexes per triangle.
std::vector<std::size_t> Triangulate(const std::vector<Vector2>& points)
{
    // Holds indexes of the corners not yet clipped. The output therefore refers to the original
    // points, in their original numbering.
    std::vector<std::size_t> left(points.size()), out;
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    // Each round cuts off one corner, so a simple polygon of n points gives n - 2 triangles. For
    // the unit square, corner 0 is an ear and gives 3,0,1; the remaining 1,2,3 is added after the
    // loop.
    while (left.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size() && !clipped; ++i) {
            const std::size_t ip = left[(i + left.size() - 1) % left.size()], ic = left[i],
                              in = left[(i + 1) % left.size()];
            const Vector2 a = points[ip], b = points[ic], c = points[in];
            // Corners on a straight line give 0 and are skipped here too, since they would make a
            // triangle without area.
            if (Cross2(b - a, c - b) <= 0.0f) continue; // reflex corner
            bool empty = true;
            // An ear may be cut only if no other remaining corner lies in it; otherwise the
            // triangle would cover ground outside the polygon.
            for (std::size_t other : left)
                if (other != ip && other != ic && other != in && InsideTriangle(points[other], a, b, c)) empty = false;
            if (!empty) continue;
            out.insert(out.end(), {ip, ic, in});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break; // crossing edges: what is left has no ear
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

/// The outline moved inwards by `inset` (each edge shifted, neighbours meeting at the new corner).
std::vector<Vector2> Inset(const std::vector<Vector2>& points, float inset)
{
    const std::size_t n = points.size();
    std::vector<Vector2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before the modulo keeps the index of the previous corner from going below zero
        // at i = 0.
        const Vector2 prev = points[(i + n - 1) % n], cur = points[i], next = points[(i + 1) % n];
        const Vector2 d1 = (cur - prev).Normalized(), d2 = (next - cur).Normalized();
        const Vector2 n1(-d1.y, d1.x), n2(-d2.y, d2.x); // left of a counter-clockwise edge is inside
        // One point on each shifted edge line; the new corner is where the two lines cross.
        const Vector2 p1 = prev + n1 * inset, p2 = cur + n2 * inset;
        const float denominator = Cross2(d1, d2);
        // Solves for the distance along d1 to the crossing. For corner (1,0) between (0,0) and
        // (1,1) with inset 0.1: p1 is (0,0.1), p2 is (0.9,0), the distance is 0.9 and the result
        // is (0.9,0.1). Nearly parallel edges have no usable crossing, so the corner just moves
        // along the normal.
        out[i] = std::abs(denominator) < 1e-5f ? cur + n1 * inset : p1 + d1 * (Cross2(p2 - p1, d2) / denominator);
    }
    return out;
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
    // The faces are built from half sizes, which centres the box on the origin.
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const Vector3 axes[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                                {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : axes) {
        const Vector3 n = f[0], u = f[1], v = f[2];
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
        // The corners go round the face in order, as AddQuad needs; it picks the winding from n,
        // so the axes above need not share one handedness. Each face has its own four vertices, 24
        // in all, which keeps the edges sharp.
        m->AddQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
    }
    return m;
}

MeshPtr Mesh::Cylinder(float radius, float height, int segments)
{
    segments = std::max(3, segments);
    auto m = Named("Cylinder");
    const float top = height * 0.5f, bottom = -height * 0.5f;
    // One column more than there are segments: the last repeats the first position with t = 1, so
    // the texture does not run backwards across the seam. Each column adds its bottom vertex, then
    // its top one.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = 2.0f * Mathf::PI * t;
        const Vector3 n(std::cos(a), 0, std::sin(a));
        AddVertex(*m, {n.x * radius, bottom, n.z * radius}, n, {t, 0});
        AddVertex(*m, {n.x * radius, top, n.z * radius}, n, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Columns are two vertices apart: b and b + 1 are the bottom and top of this column, b + 2
        // and b + 3 those of the next.
        const auto b = static_cast<std::uint32_t>(i * 2);
        // The sum of the two columns' normals points out through the middle of the wall between
        // them; only its direction matters.
        const Vector3 outward = m->normals[b] + m->normals[b + 2];
        AddTriangle(*m, b, b + 2, b + 3, outward);
        AddTriangle(*m, b, b + 3, b + 1, outward);
    }
    // The caps add vertices of their own, because the rim needs a vertical normal there and a
    // sideways one on the wall.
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
    // For radius 0.5 and height 1 the slope is 0.5, so the normal at angle 0 is (1, 0.5, 0)
    // normalised, at right angles to the side line that runs from (0.5, -0.5) to (0, 0.5).
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = 2.0f * Mathf::PI * t;
        const Vector3 n = Vector3(std::cos(a), slope, std::sin(a)).Normalized();
        AddVertex(*m, {std::cos(a) * radius, bottom, std::sin(a) * radius}, n, {t, 0});
    }
    const auto apexStart = static_cast<std::uint32_t>(m->vertices.size());
    // The tip is repeated for each wedge, with the normal of the wedge's middle angle (hence the
    // 0.5), since one shared vertex could not follow the curve all the way round.
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * Mathf::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const Vector3 n = Vector3(std::cos(a), slope, std::sin(a)).Normalized();
        AddVertex(*m, {0, top, 0}, n, {(static_cast<float>(i) + 0.5f) / static_cast<float>(segments), 1});
    }
    for (int i = 0; i < segments; ++i) {
        const auto b = static_cast<std::uint32_t>(i);
        // The base vertices start at 0 in a new mesh, so b and b + 1 are the wedge's two base
        // corners and apexStart + b its own tip.
        AddTriangle(*m, b, b + 1, apexStart + b, m->normals[apexStart + b]);
    }
    AddDisc(*m, radius, bottom, segments, Vector3::Down());
    m->MarkChanged();
    return m;
}

MeshPtr Mesh::Sphere(float radius, int segments, int rings)
{
    // Fewer than three segments enclose no volume, and with fewer than two rings there would be no
    // row between the poles.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto m = Named("Sphere");
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = Mathf::PI * v; // 0 at the top
        // Each ring repeats its first position at u = 1 for the texture seam, and the pole rings
        // hold a full row as well. The default 24 by 16 sphere has 17 rows of 25, or 425 vertices.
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
            // The cell's corners: a and b on this ring, c and d under them on the next.
            const std::uint32_t b = a + 1, c = a + row, d = a + row + 1;
            const Vector3 outward = m->normals[a] + m->normals[b] + m->normals[c] + m->normals[d];
            // The rows at the poles shrink to a point: one triangle per wedge there.
            if (r != 0) AddTriangle(*m, a, b, d, outward);
            // The first ring leaves out the triangle above and the last one this, so the default
            // sphere has 2 * 24 * 16 - 48 = 720 triangles.
            if (r != rings - 1) AddTriangle(*m, a, d, c, outward);
        }
    m->MarkChanged();
    return m;
}

MeshPtr Mesh::Plane(float width, float depth, int divisions)
{
    divisions = std::max(1, divisions);
    auto m = Named("Plane");
    // Vertices per side, one more than the cells; it is also the step from one row of vertices to
    // the next.
    const auto n = static_cast<std::uint32_t>(divisions + 1);
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(divisions);
            const float v = static_cast<float>(z) / static_cast<float>(divisions);
            AddVertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::Up(), {u, v});
        }
    for (std::uint32_t z = 0; z < n - 1; ++z)
        for (std::uint32_t x = 0; x < n - 1; ++x) {
            // The cell's near corner. With 2 divisions n is 3, so cell x = 1, z = 1 starts at
            // vertex 4 and ends at a + n + 1 = 8.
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
    // These corners run so that their own front would be +Z; AddQuad turns the winding round to
    // match the normal.
    m->AddQuad({-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}, Vector3::Back());
    return m;
}

MeshPtr Mesh::RoundedBox(Vector3 size, float bevel, int steps)
{
    steps = std::clamp(steps, 1, 16);
    const Vector3 h = size * 0.5f;
    // A radius above the smallest half size would turn the inner box inside out.
    const float r = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
    if (r <= 0.0f) return Box(size);
    auto m = Named("RoundedBox");
    const Vector3 inner = h - Vector3(r, r, r);
    // Rows across a face: its corner, `steps` rows over the rounding, the flat middle, and back.
    auto rows = [&](float half) {
        // With half 0.5, r 0.1 and one step the rows are -0.5, -0.4, 0.4, 0.5. If r equals half,
        // the two middle rows coincide, and AddFlatTriangle drops the empty strip between them.
        std::vector<float> v;
        for (int k = 0; k <= steps; ++k) v.push_back(-half + r * static_cast<float>(k) / static_cast<float>(steps));
        for (int k = 0; k <= steps; ++k) v.push_back(half - r + r * static_cast<float>(k) / static_cast<float>(steps));
        return v;
    };
    // A point of the box's surface pushed onto the rounded surface around the inner box.
    auto place = [&](Vector3 p) {
        // The nearest point of the inner box. In the flat middle of a face the offset from it is r
        // straight outwards, so the point stays put; near edges and corners it is longer and gets
        // shortened to r.
        const Vector3 c(std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                        std::clamp(p.z, -inner.z, inner.z));
        const Vector3 d = p - c;
        const float length = d.Magnitude();
        // For a unit box with bevel 0.1, the corner (0.5, 0.5, 0.5) has the offset (0.1, 0.1, 0.1)
        // and moves to about 0.458 on each axis.
        return length > 1e-6f ? c + d * (r / length) : p;
    };
    const Vector3 axes[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                                {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : axes) {
        const Vector3 n = f[0], u = f[1], v = f[2];
        // The axes can be negative, so the dot product with the half size needs its sign removed.
        const std::vector<float> us = rows(std::abs(Vector3::Dot(u, h))), vs = rows(std::abs(Vector3::Dot(v, h)));
        const Vector3 c = Vector3::Scale(n, h);
        for (std::size_t i = 0; i + 1 < us.size(); ++i)
            for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
                // Neighbouring faces place their shared edge rows at the same positions, so the
                // faces meet without gaps although they share no vertices.
                const Vector3 a = place(c + u * us[i] + v * vs[j]), b = place(c + u * us[i + 1] + v * vs[j]),
                              d = place(c + u * us[i] + v * vs[j + 1]), e = place(c + u * us[i + 1] + v * vs[j + 1]);
                // A convex shape round the origin: each facet faces away from the centre.
                AddFlatTriangle(*m, a, b, e, a + b + e);
                AddFlatTriangle(*m, a, e, d, a + e + d);
            }
    }
    m->MarkChanged();
    return m;
}

MeshPtr Mesh::Wedge(Vector3 size)
{
    const Vector3 h = size * 0.5f;
    // The outline is given as (z, y): a right triangle with its upright side at -Z, so the third
    // edge is the slope down to +Z.
    MeshPtr m = Extrusion({{-h.z, -h.y}, {h.z, -h.y}, {-h.z, h.y}}, size.x, 0.0f);
    m->name = "Wedge";
    return m;
}

MeshPtr Mesh::Extrusion(const std::vector<Vector2>& outline, float width, float bevel)
{
    auto m = Named("Extrusion");
    std::vector<Vector2> p = outline;
    const float area = SignedArea(p);
    // Too few points or an outline without area gives an empty mesh, not null.
    if (p.size() < 3 || std::abs(area) < 1e-8f) return m;
    // The code below relies on counter-clockwise order for the outward side, the inset and the ear
    // test.
    if (area < 0.0f) std::reverse(p.begin(), p.end());
    const float halfWidth = width * 0.5f;
    const float b = std::clamp(bevel, 0.0f, halfWidth);
    // Inset keeps the number and order of the points, so cap[i] belongs to p[i] and the bevel can
    // join them by index.
    const std::vector<Vector2> cap = b > 0.0f ? Inset(p, b) : p;
    auto at = [](float x, Vector2 q) { return Vector3(x, q.y, q.x); };
    // Where the straight wall ends and the bevel starts. With width 1 and bevel 0.1 the wall
    // reaches x = 0.4 and the caps sit at 0.5; at the largest bevel this is 0 and the wall is left
    // out.
    const float xIn = halfWidth - b;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::size_t j = (i + 1) % p.size();
        const Vector2 d = (p[j] - p[i]).Normalized();
        const Vector3 outward(0, -d.x, d.y); // right of a counter-clockwise (z, y) edge, in 3D
        if (xIn > 0.0f) m->AddQuad(at(-xIn, p[i]), at(xIn, p[i]), at(xIn, p[j]), at(-xIn, p[j]), outward);
        if (b <= 0.0f) continue;
        // The bevel strip on each side runs from the full outline at xIn to the inset outline at
        // halfWidth, as two flat triangles sharing the diagonal from a to c.
        for (float side : {1.0f, -1.0f}) {
            const Vector3 a = at(side * xIn, p[i]), c = at(side * halfWidth, cap[j]);
            const Vector3 facing = outward + Vector3(side, 0, 0);
            AddFlatTriangle(*m, a, at(side * halfWidth, cap[i]), c, facing);
            AddFlatTriangle(*m, a, c, at(side * xIn, p[j]), facing);
        }
    }
    // Both caps use one triangulation; AddFlatTriangle winds each copy to face its own side.
    const std::vector<std::size_t> triangles = Triangulate(cap);
    for (float side : {1.0f, -1.0f})
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
            AddFlatTriangle(*m, at(side * halfWidth, cap[triangles[t]]), at(side * halfWidth, cap[triangles[t + 1]]),
                            at(side * halfWidth, cap[triangles[t + 2]]), Vector3(side, 0, 0));
    m->MarkChanged();
    return m;
}

MeshPtr Mesh::Capsule(float radius, float height, int segments, int rings)
{
    segments = std::max(3, segments);
    // Rings per hemisphere; an odd count is rounded down, and there is at least one.
    const int half = std::max(1, rings / 2);
    auto m = Named("Capsule");
    // Half the length of the straight part. Height 2 with radius 0.5 gives 0.5; a height below the
    // diameter gives 0, which leaves a sphere.
    const float body = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
    // Rows from the top pole to the equator raised by half the body, then the lower half.
    const int rowCount = 2 * (half + 1);
    for (int r = 0; r < rowCount; ++r) {
        const bool upper = r <= half;
        // The equator appears twice, once for each half, hence r - 1 in the lower one. With half =
        // 4, rows 4 and 5 are both at a quarter turn, and row 9 reaches the bottom pole.
        const float polar = 0.5f * Mathf::PI * static_cast<float>(upper ? r : r - 1) / static_cast<float>(half);
        const float lift = upper ? body : -body;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = 2.0f * Mathf::PI * u;
            const Vector3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            AddVertex(*m, n * radius + Vector3(0, lift, 0), n,
                      {u, 1.0f - static_cast<float>(r) / static_cast<float>(rowCount - 1)});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rowCount; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + 1, c = a + row, d = a + row + 1;
            // Rows half and half + 1 have the same normals but different heights, so the cells
            // between them form the straight wall.
            const Vector3 outward = m->normals[a] + m->normals[b] + m->normals[c] + m->normals[d];
            // The pole rows shrink to a point: one triangle per wedge there.
            if (r != 0) AddTriangle(*m, a, b, d, outward);
            // rowCount - 2 is the last band, ending at the bottom pole.
            if (r != rowCount - 2) AddTriangle(*m, a, d, c, outward);
        }
    m->MarkChanged();
    return m;
}

void Mesh::Flatten()
{
    // Built aside, because the loop still reads the old arrays through the old indexes.
    Mesh flat;
    // Optional arrays are carried over only when they have one entry per vertex; otherwise they
    // come out empty.
    const bool hasUv = uv.size() == vertices.size(), hasColors = colors.size() == vertices.size();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t corner[3] = {indices[i], indices[i + 1], indices[i + 2]};
        Vector3 n =
            Vector3::Cross(vertices[corner[1]] - vertices[corner[0]], vertices[corner[2]] - vertices[corner[0]]);
        // A triangle without area has no normal of its own and gets up, so it is kept and the
        // triangle count does not change.
        n = n.SqrMagnitude() > 0.0f ? n.Normalized() : Vector3::Up();
        for (std::uint32_t k : corner) {
            // Each corner becomes a new vertex, so the indexes simply count 0, 1, 2 and so on, and
            // the winding stays as it was.
            flat.indices.push_back(static_cast<std::uint32_t>(flat.vertices.size()));
            flat.vertices.push_back(vertices[k]);
            flat.normals.push_back(n);
            if (hasUv) flat.uv.push_back(uv[k]);
            if (hasColors) flat.colors.push_back(colors[k]);
        }
    }
    // Only the arrays are moved, so the mesh keeps its name, its held mark and its version count,
    // which MarkChanged then raises.
    vertices = std::move(flat.vertices);
    normals = std::move(flat.normals);
    uv = std::move(flat.uv);
    colors = std::move(flat.colors);
    indices = std::move(flat.indices);
    MarkChanged();
}

} // namespace engine

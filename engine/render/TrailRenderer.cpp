/*
 * Records where an object has been and draws that path as a ribbon turned to the camera.
 * LateUpdate ages out old points and drops new ones; CollectDraws copies them, adds the object's
 * present position and builds two vertices per path point, with width and colour taken from the
 * point's age. The mesh is built again on each draw, because the ribbon's sideways direction
 * depends on the eye.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace engine {

// After the frame's motion, so the newest point is where the object ended up.
void TrailRenderer::LateUpdate()
{
    // Points are stored oldest first, so expiry can stop at the first one still young enough. This
    // runs before the `emitting` test so that a stopped trail keeps shrinking.
    const double now = engine::Time::TimeSinceStart();
    while (!points.empty() && now - points.front().born >= time) points.pop_front();
    if (!emitting) return;
    const Vector3 here = GetTransform()->Position();
    if (points.empty() || Vector3::Distance(points.back().position, here) >= minVertexDistance)
        points.push_back({here, now});
}

Bounds TrailRenderer::WorldBounds() const
{
    Bounds b(GetTransform()->Position(), Vector3::Zero());
    for (const Point& p : points) b.Encapsulate(p.position);
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

void TrailRenderer::CollectDraws(const Camera& camera, DrawQueue& out)
{
    // The path: the dropped points, then the object itself while it still leaves a trail.
    std::vector<Point> path(points.begin(), points.end());
    const Vector3 head = GetTransform()->Position();
    if (emitting && (path.empty() || !(path.back().position == head)))
        path.push_back({head, engine::Time::TimeSinceStart()});
    if (path.size() < 2) return;

    const Vector3 eye = camera.GetTransform()->Position();
    const double now = engine::Time::TimeSinceStart();
    mesh->Clear();
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Vector3 p = path[i].position;
        // Direction from the previous point to the next, which smooths the corners; the two ends
        // use themselves in place of the missing neighbour.
        const Vector3 along = (path[std::min(i + 1, path.size() - 1)].position - path[i == 0 ? 0 : i - 1].position);
        // Across the path and across the line of sight: the ribbon shows its face to the camera.
        Vector3 side = Vector3::Cross(along, eye - p).Normalized();
        // SetTime keeps `time` at 0.01 or more, so the division holds. With the default 0.5 s and
        // widths 0.3 to 0, a point 0.25 s old has age 0.5 and a half width of 0.075.
        const float age = Mathf::Clamp01(static_cast<float>((now - path[i].born) / time));
        const float half = 0.5f * Mathf::LerpUnclamped(startWidth, endWidth, age);
        const Color c = Color::Lerp(startColor, endColor, age);
        mesh->vertices.insert(mesh->vertices.end(), {p - side * half, p + side * half});
        const Vector3 n = (eye - p).Normalized();
        mesh->normals.insert(mesh->normals.end(), {n, n});
        const float u = static_cast<float>(i) / static_cast<float>(path.size() - 1);
        mesh->uv.insert(mesh->uv.end(), {Vector2(u, 0), Vector2(u, 1)});
        mesh->colors.insert(mesh->colors.end(), {c, c});
        if (i > 0) {
            // Point i owns vertices 2i and 2i + 1, and b is the first vertex of the point before.
            // For i = 1 the triangles are 0, 1, 3 and 0, 3, 2.
            const auto b = static_cast<std::uint32_t>(2 * (i - 1));
            mesh->indices.insert(mesh->indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
    mesh->MarkChanged();
    DrawItem item;
    item.mesh = mesh;
    // The vertices are world positions already, so no model matrix is set here.
    item.sortPoint = WorldBounds().center;
    item.surface.shader = ShaderKind::Transparent;
    item.twoSided = true;
    out.push_back(std::move(item));
}

} // namespace engine

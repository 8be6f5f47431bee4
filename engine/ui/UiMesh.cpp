/*
 * Builds the triangle list of a graphic and measures it; quads and rectangles all end up in
 * AddTriangle, so the vertex count stays a multiple of three.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c)
{
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
}

void UiMesh::AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br)
{
    // Both triangles share the bottom-left to top-right diagonal and wind the same way.
    AddTriangle(bl, tl, tr);
    AddTriangle(tr, br, bl);
}

void UiMesh::AddRect(const UiRect& area, const UiRect& uv, Color color)
{
    // An area without width or height adds no vertices.
    if (area.Width() <= 0.0f || area.Height() <= 0.0f) return;
    AddQuad({{area.XMin(), area.YMin()}, {uv.XMin(), uv.YMin()}, color},
            {{area.XMin(), area.YMax()}, {uv.XMin(), uv.YMax()}, color},
            {{area.XMax(), area.YMax()}, {uv.XMax(), uv.YMax()}, color},
            {{area.XMax(), area.YMin()}, {uv.XMax(), uv.YMin()}, color});
}

float UiMesh::Area() const
{
    float total = 0.0f;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const Vector2 a = vertices[i].position, b = vertices[i + 1].position, c = vertices[i + 2].position;
        // Half the absolute cross product, so winding does not matter: a 4 by 3 rectangle gives 6
        // + 6 = 12. Overlapping triangles count twice.
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return total;
}

UiRect UiMesh::Bounds() const
{
    if (vertices.empty()) return {};
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it.
    Vector2 lo = vertices.front().position, hi = lo;
    for (const UiVertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return UiRect::FromMinMax(lo, hi);
}

} // namespace engine

#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// One vertex of a UI graphic in the graphic's local space (the pivot at the origin).
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

/// The triangles a graphic draws, three vertices each, in local space.
class UiMesh {
public:
    void Clear() { vertices.clear(); }
    bool Empty() const { return vertices.empty(); }
    const std::vector<UiVertex>& Vertices() const { return vertices; }

    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    /// Four corners in order around the quad (bottom left, top left, top right, bottom right).
    void AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br);
    /// An axis-aligned quad and its texture rectangle.
    void AddRect(const UiRect& area, const UiRect& uv, Color color);

    /// The summed area of the triangles.
    float Area() const;
    /// The bounds of the vertices (empty at the origin when there are none).
    UiRect Bounds() const;

private:
    std::vector<UiVertex> vertices;
};

} // namespace engine

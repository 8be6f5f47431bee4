/*
 * Draws one rectangle when there is no hole, otherwise a frame between the outer rectangle and the
 * hole. Changing the hole through UpdateVertices marks the mesh dirty. MeshOutdated covers a hole
 * that moves by itself, by comparing its present rectangle with the one BuildMesh stored.
 */
#include "framework/ui/SuperImage.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace Tandem {
namespace {

/// The hole's rectangle in the backdrop's own space, insets applied. The hole may sit anywhere in
/// the hierarchy, so its corners go through the world.
engine::UiRect HoleIn(const engine::RectTransform* backdrop, const engine::RectTransform* hole, engine::Vector4 margin)
{
    const engine::UiRect own = hole->Rect();
    const auto toBackdrop = [&](engine::Vector2 p) {
        const engine::Vector3 world = hole->GetTransform()->TransformPoint({p.x, p.y, 0});
        const engine::Vector3 local = backdrop->GetTransform()->InverseTransformPoint(world);
        return engine::Vector2(local.x, local.y);
    };
    const engine::Vector2 lo = toBackdrop(own.min), hi = toBackdrop(own.Max());
    // Left and bottom insets raise the lower corner, right and top ones lower the upper corner.
    // Corners (100, 100) and (300, 400) with margin (10, 20, 30, 40) give (110, 140) to (270,
    // 380).
    return engine::UiRect::FromMinMax({lo.x + margin.x, lo.y + margin.w}, {hi.x - margin.z, hi.y - margin.y});
}

} // namespace

void SuperImage::UpdateVertices(engine::RectTransform* newHole, engine::Vector4 newMargin)
{
    hole = newHole;
    margin = newMargin;
    SetVerticesDirty();
}

bool SuperImage::MeshOutdated() const
{
    const engine::RectTransform* h = hole.Get();
    // Without a hole this is false, so clearing `hole` directly relies on UpdateVertices for the
    // redraw.
    return h && !(HoleIn(GetRectTransform(), h, margin) == builtHole);
}

void SuperImage::BuildMesh(engine::UiMesh& out)
{
    const engine::UiRect outer = GetRectTransform()->Rect();
    const engine::RectTransform* h = hole.Get();
    if (!h) {
        out.AddRect(outer, {{0, 0}, {1, 1}}, GetColor());
        return;
    }
    // Stored for MeshOutdated, which would otherwise keep comparing with an old place.
    builtHole = HoleIn(GetRectTransform(), h, margin);
    const engine::UiRect& inner = builtHole;
    const engine::Color c = GetColor();
    // In the order of the corners below: bottom left, top left, top right, bottom right. Both
    // rings use the same four.
    const engine::Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const engine::UiRect rings[2] = {outer, inner};
    engine::UiVertex v[8];
    for (int r = 0; r < 2; ++r) {
        const engine::UiRect& rect = rings[r];
        const engine::Vector2 corners[4] = {{rect.XMin(), rect.YMin()},
                                            {rect.XMin(), rect.YMax()},
                                            {rect.XMax(), rect.YMax()},
                                            {rect.XMax(), rect.YMin()}};
        for (int i = 0; i < 4; ++i) v[r * 4 + i] = {corners[i], uv[i], c};
    }
    // Vertices 0 to 3 are the outer ring and 4 to 7 the inner one. Each pair of triangles fills
    // one side: bottom, right, top, left. All wind clockwise, so keep the index order when
    // editing.
    static const int triangles[8][3] = {{0, 4, 7}, {7, 3, 0}, {7, 6, 2}, {2, 3, 7},
                                        {5, 1, 2}, {2, 6, 5}, {0, 1, 5}, {5, 4, 0}};
    for (const auto& t : triangles) out.AddTriangle(v[t[0]], v[t[1]], v[t[2]]);
}

REFLECT_TYPE(SuperImage, engine::Graphic)
{
    // The cast picks the overload without arguments.
    type.Field("hole", &SuperImage::hole)
        .Field("margin", &SuperImage::margin)
        .Method("UpdateVertices", static_cast<void (SuperImage::*)()>(&SuperImage::UpdateVertices));
}

} // namespace Tandem

/*
 * Builds the geometry only when needed: PrepareMesh compares the dirty flag, the layout stamp and
 * the subclass's MeshOutdated, and calls BuildMesh if one of them asks for it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"

namespace engine {

void Graphic::Awake() { GetRectTransform(); }

RectTransform* Graphic::GetRectTransform() const
{
    if (!rectTransform) rectTransform = RectTransform::Ensure(GetGameObject());
    return rectTransform.Get();
}

void Graphic::SetColor(Color value)
{
    if (color == value) return;
    color = value;
    meshDirty = true;
}

bool Graphic::HitTest(Vector2 screenPoint) const { return UiSpace::Contains(GetRectTransform(), screenPoint); }

void Graphic::PrepareMesh(float scale)
{
    const std::uint64_t stamp = GetRectTransform()->LayoutStamp();
    // Set before the check below, since MeshOutdated and BuildMesh overrides may read
    // CanvasScale().
    canvasScale = scale;
    if (!meshDirty && stamp == meshStamp && !MeshOutdated()) return;
    // BuildMesh adds to the mesh, so old geometry has to go first.
    mesh.Clear();
    BuildMesh(mesh);
    meshDirty = false;
    meshStamp = stamp;
}

void Graphic::BuildMesh(UiMesh& out) { out.AddRect(GetRectTransform()->Rect(), {{0, 0}, {1, 1}}, color); }

} // namespace engine

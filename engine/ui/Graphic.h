#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RectTransform;

/// Something a canvas draws: geometry in its rectangle, a colour, and whether it takes pointer
/// rays. The base draws a plain rectangle in its colour; images and text build their own geometry
/// by overriding BuildMesh. A control that owns the graphic (a button) sets a tint that multiplies
/// the colour without changing it.
class Graphic : public Component {
public:
    const char* TypeName() const override { return "Graphic"; }

    Color GetColor() const { return color; }
    void SetColor(Color value);
    Color Tint() const { return tint; }
    void SetTint(Color value) { tint = value; }
    /// Takes pointer rays: pointers over it are over the UI and reach its handlers.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    /// The RectTransform on the same object (added when missing).
    RectTransform* GetRectTransform() const;
    /// Asks for the geometry to be built again before the next draw.
    void SetVerticesDirty() { meshDirty = true; }
    /// The texture the geometry samples; none draws untextured (white).
    virtual TexturePtr MainTexture() const { return nullptr; }
    /// Whether the screen point lies on the graphic (inside its rectangle, as it is turned and scaled).
    virtual bool HitTest(Vector2 screenPoint) const;

    /// Rebuilds the geometry when it is out of date; `canvasScale` is the canvas's UI units to pixels.
    void PrepareMesh(float canvasScale);
    /// The geometry as last built, in local space.
    const UiMesh& Mesh() const { return mesh; }

protected:
    void Awake() override;
    virtual void BuildMesh(UiMesh& out);
    /// Reasons of its own to rebuild (a font atlas that changed, a new canvas scale).
    virtual bool MeshOutdated() const { return false; }
    /// The canvas scale the geometry is being built for.
    float CanvasScale() const { return canvasScale; }

private:
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;
    bool meshDirty = true;
    std::uint64_t meshStamp = 0;
    float canvasScale = 1.0f;
    UiMesh mesh;
    mutable Ref<RectTransform> rectTransform;
};

} // namespace engine

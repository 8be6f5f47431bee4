#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Draws a sprite in the world, tinted by a colour: a quad on the object's XY plane, centred on it,
/// sprite size / pixels per unit world units large, facing the object's -Z (towards a camera looking
/// down +Z), or always facing the camera when it is a billboard. Blended, unlit. A shared material
/// (a reskin's colour) tints it with its "_Color" and fades it with its "_Fade"; the sprite stays
/// unlit and blended whatever the material's shader.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() { SetCastShadows(false); }
    const char* TypeName() const override { return "SpriteRenderer"; }

    const SpritePtr& GetSprite() const { return sprite; }
    void SetSprite(SpritePtr value) { sprite = std::move(value); }
    const MaterialPtr& SharedMaterial() const { return material; }
    void SetSharedMaterial(MaterialPtr value) { material = std::move(value); }
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    bool FlipX() const { return flipX; }
    void SetFlipX(bool value) { flipX = value; }
    bool FlipY() const { return flipY; }
    void SetFlipY(bool value) { flipY = value; }
    bool Billboard() const { return billboard; }
    void SetBillboard(bool value) { billboard = value; }

    /// Size in world units before the object's scale.
    Vector2 WorldSize() const;
    Bounds WorldBounds() const override;
    void CollectDraws(const Camera& camera, DrawQueue& out) override;

private:
    SpritePtr sprite;
    MaterialPtr material;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    bool billboard = false;
};

} // namespace engine

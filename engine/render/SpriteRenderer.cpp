/*
 * Turns a sprite into one draw item per call: a shared unit quad scaled to the sprite's world
 * size, with its texture rectangle, flips and tint. WorldSize feeds both the bounds and the draw,
 * so the box tested for visibility matches what is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

const MeshPtr& UnitQuad()
{
    // Made on first use and shared by all sprite renderers; size and place come from each item's
    // model matrix.
    static const MeshPtr quad = Mesh::Quad(1.0f, 1.0f);
    return quad;
}

} // namespace

Vector2 SpriteRenderer::WorldSize() const
{
    if (!sprite) return {0, 0};
    // Zero or less falls back to 100, which avoids dividing by zero; a 200x50 sprite is then 2 x
    // 0.5 units.
    const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
    return {sprite->size.x / ppu, sprite->size.y / ppu};
}

Bounds SpriteRenderer::WorldBounds() const
{
    const Transform* t = GetTransform();
    const Vector2 size = WorldSize();
    const Vector3 scale = t->LossyScale();
    if (billboard) {
        // Facing any way: the sphere around the quad.
        const float radius = 0.5f * std::sqrt(size.x * size.x + size.y * size.y) *
                             std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        // Doubled because Bounds takes a full size, not a half extent.
        return Bounds(t->Position(), Vector3(radius, radius, radius) * 2.0f);
    }
    return Bounds({0, 0, 0}, {size.x, size.y, 0}).Transformed(t->LocalToWorldMatrix());
}

void SpriteRenderer::CollectDraws(const Camera& camera, DrawQueue& out)
{
    if (!sprite) return;
    const Transform* t = GetTransform();
    const Vector2 size = WorldSize();
    DrawItem item;
    item.mesh = UnitQuad();
    const Quaternion rotation = billboard ? camera.GetTransform()->Rotation() : t->Rotation();
    item.model = Matrix4x4::TRS(t->Position(), rotation, Vector3::Scale(t->LossyScale(), {size.x, size.y, 1.0f}));
    item.sortPoint = t->Position();
    if (material) item.surface = SurfaceValues::Resolve(material.get(), nullptr);
    // Set after Resolve, which replaces the whole surface and would bring back the material's own
    // shader.
    item.surface.shader = ShaderKind::Transparent;
    item.surface.color = color * item.surface.color; // white without a material
    item.surface.texture = sprite->texture;
    if (sprite->texture && sprite->texture->width > 0 && sprite->texture->height > 0) {
        const float w = static_cast<float>(sprite->texture->width), h = static_cast<float>(sprite->texture->height);
        // Offset, then size, as fractions of the texture: 64x32 pixels at (32, 0) in a 128x64
        // texture give (0.25, 0, 0.5, 0.5).
        item.uvRect = {sprite->rectMin.x / w, sprite->rectMin.y / h, sprite->size.x / w, sprite->size.y / h};
    }
    if (flipX) {
        // Starts at the far edge and runs backwards: offset 0.25 with width 0.5 becomes 0.75 with
        // -0.5. The offset must move first, while the width is still positive.
        item.uvRect.x += item.uvRect.z;
        item.uvRect.z = -item.uvRect.z;
    }
    if (flipY) {
        item.uvRect.y += item.uvRect.w;
        item.uvRect.w = -item.uvRect.w;
    }
    item.twoSided = true;
    item.receiveShadows = false;
    out.push_back(std::move(item));
}

} // namespace engine

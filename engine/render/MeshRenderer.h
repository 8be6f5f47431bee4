#pragma once
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Draws a mesh with a shared material; a property block puts this renderer's own values (colour,
/// fade) over the material's without copying it.
class MeshRenderer final : public Renderer {
public:
    const char* TypeName() const override { return "MeshRenderer"; }

    const MeshPtr& GetMesh() const { return mesh; }
    void SetMesh(MeshPtr value);
    const MaterialPtr& SharedMaterial() const { return material; }
    void SetSharedMaterial(MaterialPtr value) { material = std::move(value); }

    /// A copy of this renderer's block (empty when none was set).
    MaterialPropertyBlock GetPropertyBlock() const { return block; }
    /// Replaces the block; an empty block means the material alone.
    void SetPropertyBlock(const MaterialPropertyBlock& value) { block = value; }
    bool HasPropertyBlock() const { return !block.IsEmpty(); }
    /// This renderer's block itself, to change one value in place (a colour tween, every frame).
    MaterialPropertyBlock& PropertyBlock() { return block; }

    /// The mesh's box in world space (the object's position when it has no mesh).
    Bounds WorldBounds() const override;
    bool BoundsFollowObject() const override { return true; }
    void CollectDraws(const Camera& camera, DrawQueue& out) override;

private:
    MeshPtr mesh;
    MaterialPtr material;
    MaterialPropertyBlock block;
    mutable Bounds cachedBounds;
    mutable std::uint64_t cachedTransform = ~0ull;
    mutable std::uint64_t cachedMesh = 0;
    mutable const Mesh* cachedMeshPtr = nullptr;
};

} // namespace engine

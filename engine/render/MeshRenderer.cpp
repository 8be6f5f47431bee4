/*
 * Turns a mesh, a shared material and the renderer's own values into one draw item each time draws
 * are collected; without a mesh it adds nothing. The world box is cached and also supplies the
 * item's sorting point and extent.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

void MeshRenderer::SetMesh(MeshPtr value)
{
    mesh = std::move(value);
    // Without this mark, later edits of the mesh would not show in HeldEdits.
    if (mesh) mesh->MarkHeld();
    Retest();
}

Bounds MeshRenderer::WorldBounds() const
{
    const Transform* t = GetTransform();
    if (!mesh) return Bounds(t->Position(), Vector3::Zero());
    // Recomputed only when the object or the mesh changed: this runs for every renderer each frame.
    if (cachedTransform != t->Version() || cachedMeshPtr != mesh.get() || cachedMesh != mesh->Version()) {
        // The mesh pointer is part of the key because two different meshes can have equal version
        // numbers.
        cachedBounds = mesh->LocalBounds().Transformed(t->LocalToWorldMatrix());
        cachedTransform = t->Version();
        cachedMeshPtr = mesh.get();
        cachedMesh = mesh->Version();
    }
    return cachedBounds;
}

void MeshRenderer::CollectDraws(const Camera&, DrawQueue& out)
{
    if (!mesh) return;
    DrawItem item;
    item.mesh = mesh;
    item.model = GetTransform()->LocalToWorldMatrix();
    const Bounds bounds = WorldBounds();
    item.sortPoint = bounds.center;
    item.sortExtent = bounds.extents;
    item.surface = SurfaceValues::Resolve(material.get(), block.IsEmpty() ? nullptr : &block);
    item.castShadows = CastShadows();
    item.receiveShadows = ReceiveShadows();
    out.push_back(std::move(item));
}

} // namespace engine

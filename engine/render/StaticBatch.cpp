#include "engine/render/StaticBatch.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

/// An object that only shows a mesh (and may be bumped into) never changes on its own.
bool PlainScenery(const GameObject& object)
{
    for (const auto& c : object.Components()) {
        const Component* component = c.get();
        if (!dynamic_cast<const Transform*>(component) && !dynamic_cast<const MeshRenderer*>(component) &&
            !dynamic_cast<const Collider*>(component))
            return false;
    }
    return true;
}

/// The renderer's object and every one between it and the batch's root are plain scenery: a part
/// of something with behaviour of its own (a reskinned tree, a siren) may be looked up, recoloured or
/// moved by it, so it keeps its renderer.
bool UnderPlainScenery(const MeshRenderer& renderer, const GameObject& root)
{
    for (const Transform* t = renderer.GetTransform(); t && t->GetGameObject() != &root; t = t->Parent())
        if (!PlainScenery(*t->GetGameObject())) return false;
    return true;
}

bool SameSurface(const SurfaceValues& a, const SurfaceValues& b)
{
    return a.shader == b.shader && a.color == b.color && a.glossiness == b.glossiness && a.fade == b.fade &&
           a.texture == b.texture;
}

struct Group {
    SurfaceValues surface;
    MaterialPtr material;
    bool castShadows = true;
    bool receiveShadows = true;
    std::vector<MeshRenderer*> members;
};

} // namespace

int StaticBatch::Combine()
{
    GameObject* root = GetGameObject();
    std::vector<Group> groups;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        // The root carries this component, so its own renderer is never plain scenery.
        if (!r->IsAlive() || !r->Enabled() || !r->GetMesh() || r->HasPropertyBlock() || !UnderPlainScenery(*r, *root))
            continue;
        const SurfaceValues surface = SurfaceValues::Resolve(r->SharedMaterial().get(), nullptr);
        if (surface.Blended()) continue; // blended parts draw back to front, one by one
        Group* group = nullptr;
        for (Group& g : groups)
            if (SameSurface(g.surface, surface) && g.castShadows == r->CastShadows() &&
                g.receiveShadows == r->ReceiveShadows())
                group = &g;
        if (!group)
            group =
                &groups.emplace_back(Group{surface, r->SharedMaterial(), r->CastShadows(), r->ReceiveShadows(), {}});
        group->members.push_back(r);
    }

    const Matrix4x4 toRoot = GetTransform()->WorldToLocalMatrix();
    int merged = 0;
    for (Group& group : groups) {
        if (group.members.size() < 2) continue;
        std::vector<Mesh::Part> parts;
        parts.reserve(group.members.size());
        for (MeshRenderer* r : group.members)
            parts.push_back({r->GetMesh(), toRoot * r->GetTransform()->LocalToWorldMatrix()});
        GameObject* batch = GameObject::Create("Static batch");
        batch->SetLayer(root->Layer());
        batch->GetTransform()->SetParent(GetTransform(), false);
        auto* renderer = batch->AddComponent<MeshRenderer>();
        renderer->SetMesh(Mesh::Merge(parts));
        renderer->SetSharedMaterial(group.material);
        renderer->SetCastShadows(group.castShadows);
        renderer->SetReceiveShadows(group.receiveShadows);
        for (MeshRenderer* r : group.members) {
            r->SetEnabled(false); // not drawn this frame, gone at its end
            Object::Destroy(r);
        }
        merged += static_cast<int>(group.members.size());
    }
    return merged;
}

} // namespace engine

/*
 * Fits the floor to the map and dresses it in the reskin's material. OnSpawned measures the
 * renderers below the map piece parent, so the pieces must be in place before it runs.
 */
#include "game/world/Floor.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/LevelRoot.h"

REFLECT_TYPE(Floor, engine::Component)
{
    type.Field("mr", &Floor::mr)
        .Field("bc", &Floor::bc)
        .Field("yOffset", &Floor::yOffset)
        .Field("padding", &Floor::padding)
        .Field("levelRoot", &Floor::levelRoot);
}

void Floor::OnSpawned(LevelRoot* root)
{
    levelRoot = root;
    engine::BoxCollider* box = bc.Get();
    engine::Transform* parent = root ? root->mapPieceParent.Get() : nullptr;
    if (!box || !parent) return;
    std::optional<engine::Bounds> map;
    for (engine::Renderer* r : parent->GetGameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        if (map)
            map->Encapsulate(r->WorldBounds());
        else
            map = r->WorldBounds();
    }
    if (!map) return;

    engine::Transform* t = GetTransform();
    const engine::Bounds own = box->Bounds();
    t->SetPosition(t->Position() + (map->center - own.center));
    engine::Vector3 local = t->LocalPosition();
    // Centring moved the floor vertically too; this puts its local height back to the fixed
    // offset.
    t->SetLocalPosition({local.x, yOffset, local.z});

    const engine::Vector3 ownSize = own.Size();
    // A box with no width or depth would make the ratios below divide by zero.
    if (ownSize.x <= 0.0f || ownSize.z <= 0.0f) return;
    const engine::Vector3 size = map->Size();
    engine::Vector3 scale = t->LocalScale();
    // The ratio multiplies the present scale: a map 20 wide with padding 5 on both sides needs 30,
    // so a box 10 wide grows threefold. `padding.y` applies to depth.
    scale.x *= (size.x + 2.0f * padding.x) / ownSize.x;
    scale.z *= (size.z + 2.0f * padding.y) / ownSize.z;
    t->SetLocalScale(scale);
}

void Floor::OnReskin(const ReskinObject& obj)
{
    if (engine::MaterialPtr material = obj.AsMaterial(); material && mr) mr->SetSharedMaterial(material);
}

/*
 * Puts a reskin's look on a piece of scenery. The kind of renderer decides whether the sprite or
 * the material is taken, and a look lacking that form leaves the present one in place.
 */
#include "game/world/Decor.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

REFLECT_TYPE(Decor, engine::Component) { type.Field("rend", &Decor::rend).Field("col", &Decor::col); }

void Decor::OnReskin(const ReskinObject& obj)
{
    if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(rend.Get())) {
        if (engine::SpritePtr s = obj.AsSprite()) sprite->SetSprite(s);
        return;
    }
    auto* mesh = dynamic_cast<engine::MeshRenderer*>(rend.Get());
    if (engine::MaterialPtr m = obj.AsMaterial(); m && mesh) mesh->SetSharedMaterial(m);
}

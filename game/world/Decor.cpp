/*
 * Puts a reskin look on the decor's renderer, trying the sprite first and then the material.
 */
#include "game/world/Decor.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

REFLECT_TYPE(Decor, engine::Component) { type.Field("rend", &Decor::rend).Field("col", &Decor::col); }

void Decor::OnReskin(const ReskinObject& obj)
{
    // A sprite renderer takes a sprite as its picture; any renderer takes a material.
    auto* sprite = dynamic_cast<engine::SpriteRenderer*>(rend.Get());
    if (engine::SpritePtr s = obj.AsSprite(); s && sprite) {
        sprite->SetSprite(s);
        return;
    }
    // Also reached when the look has a sprite but the renderer cannot show one; without a material
    // the present look stays.
    engine::MaterialPtr m = obj.AsMaterial();
    if (!m) return;
    if (sprite)
        sprite->SetSharedMaterial(m);
    else if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(rend.Get()))
        mesh->SetSharedMaterial(m);
}

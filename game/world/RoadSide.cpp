/*
 * On each enable, picks the sprite tagged with the current map theme and hands it to the renderer.
 */
#include "game/world/RoadSide.h"

#include "bridge/config/GlobalConfig.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/LevelRoot.h"

REFLECT_VALUE_TYPE(RoadSide::TaggedSprite)
{
    type.Field("tag", &RoadSide::TaggedSprite::tag).Field("obj", &RoadSide::TaggedSprite::obj);
}

REFLECT_TYPE(RoadSide, engine::Component) { type.Field("sr", &RoadSide::sr).Field("sprites", &RoadSide::sprites); }

void RoadSide::OnEnable()
{
    const LevelRoot* root = GetComponentInParent<LevelRoot>();
    // A road side outside any LevelRoot follows the global config's theme instead.
    const MapTheme theme = root ? root->mapTheme : GlobalConfig::Values()->mapTheme;
    engine::SpritePtr chosen;
    // The first entry with a matching tag wins, so later duplicates are ignored.
    for (const TaggedSprite& entry : sprites)
        if (entry.tag == theme) {
            chosen = entry.obj.AsSprite();
            break;
        }
    // Without a match this passes a null sprite instead of skipping the call.
    ReplaceTexture(chosen);
}

void RoadSide::ReplaceTexture(const engine::SpritePtr& sprite)
{
    if (sr) sr->SetSprite(sprite);
}

void RoadSide::ReplaceTexture(const engine::TexturePtr&) {}

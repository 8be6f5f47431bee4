/*
 * Registers the emoji value and makes a sprite from a freshly drawn shape on each call.
 */
#include "game/ui/Emoji.h"

#include "engine/reflect/Reflect.h"
#include "game/ui/EffectRandom.h"

REFLECT_VALUE_TYPE(Emoji) { type.Field("type", &Emoji::type).Field("sprites", &Emoji::sprites); }

engine::SpritePtr Emoji::sprite() const
{
    if (sprites.empty()) return nullptr;
    return sprites[EffectRandom::Index(sprites.size())].Make();
}

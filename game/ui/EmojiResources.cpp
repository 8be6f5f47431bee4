/*
 * Loads the emoji asset by name and draws one entry among those of the wanted type.
 */
#include "game/ui/EmojiResources.h"

#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "game/ui/EffectRandom.h"

REFLECT_TYPE(EmojiResources) { type.Field("emojis", &EmojiResources::emojis); }

std::shared_ptr<EmojiResources> EmojiResources::Instance()
{
    return engine::Resources::Load<EmojiResources>("EmojiResources");
}

// The result points into emojis, so it holds only while the asset lives and the list is unchanged.
const Emoji* EmojiResources::GetAnEmoji(EmojiType et) const
{
    std::vector<const Emoji*> matching;
    for (const Emoji& e : emojis)
        if (e.type == et) matching.push_back(&e);
    if (matching.empty()) return nullptr;
    return matching[EffectRandom::Index(matching.size())];
}

/*
 * Registers the emoji kinds by name with the reflection system.
 */
#include "game/vehicles/EmojiType.h"

#include "engine/reflect/Reflect.h"

REFLECT_ENUM(EmojiType)
{
    type.Value("Crash", EmojiType::Crash)
        .Value("Consecutive", EmojiType::Consecutive)
        .Value("NearMiss", EmojiType::NearMiss);
}

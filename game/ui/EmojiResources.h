#pragma once
#include <memory>
#include <vector>

#include "game/ui/Emoji.h"

/// The emojis the game shows over cars (the asset "EmojiResources").
class EmojiResources {
public:
    static std::shared_ptr<EmojiResources> Instance();

    std::vector<Emoji> emojis;

    /// A uniformly chosen emoji of that type; none when there is none.
    const Emoji* GetAnEmoji(EmojiType et) const;
};

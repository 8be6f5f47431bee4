/*
 * Applies an on/off state in one call, choosing the image's sprite and switching two groups of
 * objects in opposite directions, with empty references skipped.
 */
#include "game/ui/ToggleSprite.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"

namespace Corvid {

REFLECT_TYPE(ToggleSprite, engine::Component)
{
    type.Field("image", &ToggleSprite::image)
        .Field("spriteOn", &ToggleSprite::spriteOn)
        .Field("spriteOff", &ToggleSprite::spriteOff)
        .Field("partsOn", &ToggleSprite::partsOn)
        .Field("partsOff", &ToggleSprite::partsOff)
        .Method("UpdateSprite", &ToggleSprite::UpdateSprite);
}

void ToggleSprite::UpdateSprite(bool on)
{
    if (image) image->SetSprite((on ? spriteOn : spriteOff).Make());
    for (const auto& part : partsOn)
        if (part) part->SetActive(on);
    // Runs last, so an object listed in both groups ends up active only when off.
    for (const auto& part : partsOff)
        if (part) part->SetActive(!on);
}

} // namespace Corvid

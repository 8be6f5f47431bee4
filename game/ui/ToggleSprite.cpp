#include "game/ui/ToggleSprite.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"

namespace Corvid {

REFLECT_TYPE(ToggleSprite, engine::Component)
{
    type.Field("image", &ToggleSprite::image)
        .Field("spriteOn", &ToggleSprite::spriteOn)
        .Field("spriteOff", &ToggleSprite::spriteOff);
}

void ToggleSprite::UpdateSprite(bool on)
{
    if (image) image->SetSprite((on ? spriteOn : spriteOff).Make());
}

} // namespace Corvid

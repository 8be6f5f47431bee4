#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/AssetDescriptions.h"

namespace engine {
class Image;
}

namespace Corvid {

/// Shows one of two sprites on an image, for on/off buttons.
class ToggleSprite : public engine::Component {
public:
    const char* TypeName() const override { return "ToggleSprite"; }

    engine::Ref<engine::Image> image;
    engine::SpriteShape spriteOn;
    engine::SpriteShape spriteOff;

    void UpdateSprite(bool on);
};

} // namespace Corvid

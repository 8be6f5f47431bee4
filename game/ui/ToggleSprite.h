#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/AssetDescriptions.h"

namespace engine {
class Image;
}

namespace Corvid {

/// Shows one of two sprites on an image, for on/off buttons; icons drawn from several parts show
/// the parts of the state they are in.
class ToggleSprite : public engine::Component {
public:
    const char* TypeName() const override { return "ToggleSprite"; }

    engine::Ref<engine::Image> image;
    engine::SpriteShape spriteOn;
    engine::SpriteShape spriteOff;
    /// Shown only when on, and only when off.
    std::vector<engine::Ref<engine::GameObject>> partsOn;
    std::vector<engine::Ref<engine::GameObject>> partsOff;

    void UpdateSprite(bool on);
};

} // namespace Corvid

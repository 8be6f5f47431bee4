#pragma once
#include <vector>

#include "bridge/config/MapTheme.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/AnyRef.h"
#include "kit/tags/EnumTaggedObject.h"

namespace engine {
class SpriteRenderer;
}

/// A road-side sprite that follows the level's theme.
class RoadSide : public engine::Component {
public:
    /// A sprite per theme (held as any engine object, as assets write sprites).
    class TaggedSprite : public Corvid::EnumTaggedObject<MapTheme, engine::AnyRef> {
    public:
        using EnumTaggedObject::EnumTaggedObject;
    };

    const char* TypeName() const override { return "RoadSide"; }
    void OnEnable() override;

    engine::Ref<engine::SpriteRenderer> sr;
    std::vector<TaggedSprite> sprites;
    engine::MaterialPropertyBlock mpb;

    void ReplaceTexture(const engine::SpritePtr& sprite);
    /// Road sides are drawn from sprites only; a texture changes nothing.
    void ReplaceTexture(const engine::TexturePtr& texture);
};

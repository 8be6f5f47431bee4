#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/TextSetter.h"

namespace engine {
class Image;
}

/// The level numbers and the bar of the level driven so far.
class LevelBar : public engine::Component {
public:
    const char* TypeName() const override { return "LevelBar"; }

    engine::Ref<Corvid::TextSetter> thisLevel;
    engine::Ref<Corvid::TextSetter> nextLevel;
    engine::Ref<engine::Image> progressImage;
    /// Follows the active level's progress every frame.
    bool autoRefresh = false;

    /// The bar's fill, 0 to 1.
    float progress() const;
    void SetProgress(float f);
    /// Shows level i and the next one.
    void SetLevel(int i);

    void Update() override;
};

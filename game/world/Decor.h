#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/world/IReskinTarget.h"

namespace engine {
class Collider;
class Renderer;
} // namespace engine

/// Reskinnable scenery.
class Decor : public engine::Component, public IReskinTarget {
public:
    const char* TypeName() const override { return "Decor"; }

    engine::Ref<engine::Renderer> rend;
    engine::Ref<engine::Collider> col;

    /// A sprite on a sprite renderer, otherwise a material on the renderer (either kind).
    void OnReskin(const ReskinObject& obj) override;
};

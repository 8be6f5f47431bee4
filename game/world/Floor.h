#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/world/IReskinTarget.h"

class LevelRoot;

namespace engine {
class BoxCollider;
class MeshRenderer;
} // namespace engine

/// The ground under the map, sized to cover it.
class Floor : public engine::Component, public IReskinTarget {
public:
    const char* TypeName() const override { return "Floor"; }

    engine::Ref<engine::MeshRenderer> mr;
    engine::Ref<engine::BoxCollider> bc;
    float yOffset = -0.3f;
    engine::Vector2 padding{5, 5};
    engine::Ref<LevelRoot> levelRoot;

    /// Centres the floor under the root's map pieces and scales it to cover them with `padding` spare.
    void OnSpawned(LevelRoot* root);
    void OnReskin(const ReskinObject& obj) override;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class EnemyCar;

/// Sits on an enemy car's renderer to hear when it is seen, so cars that drove off screen go.
class EnemyCarSub : public engine::Component {
public:
    const char* TypeName() const override { return "EnemyCarSub"; }

    engine::Ref<EnemyCar> car;
    /// Game time when first seen; −1 until then.
    float firstVisibleTime = -1.0f;

    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

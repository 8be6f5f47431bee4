#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

/// The level's air: ambient light and a light distance fog that melts the far floor into the sky.
/// Set in the game scene beside its one light: the look belongs to the scene, not to a level.
class SceneLook : public engine::Component {
public:
    const char* TypeName() const override { return "SceneLook"; }

    engine::Color ambientLight{0.55f, 0.58f, 0.66f, 1.0f};
    bool fog = true;
    engine::Color fogColor{0.85f, 0.92f, 0.98f, 1.0f};
    float fogStartDistance = 22.0f;
    float fogEndDistance = 60.0f;

    void OnEnable() override;
};

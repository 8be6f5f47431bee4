#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
}

/// A frame-rate readout for developers: a label on the same object showing the smoothed rate.
class FPS : public engine::Component {
public:
    const char* TypeName() const override { return "FPS"; }
    void Start() override;
    void Update() override;

    engine::Text* text = nullptr;
    float deltaTime = 0.0f;
};

#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
}

/// A frame-rate readout for developers: a label on the same object showing the smoothed rate, the
/// time a frame's work takes, the draw calls and triangles of the last frame and the render scale.
/// The text changes a few times a second, so the readout itself costs next to nothing.
class FPS : public engine::Component {
public:
    const char* TypeName() const override { return "FPS"; }
    void Start() override;
    void Update() override;

    engine::Text* text = nullptr;
    float deltaTime = 0.0f;
    float workTime = 0.0f;
    float sinceShown = 0.0f;
};

#pragma once
#include "engine/core/Component.h"

/// A burst of sparks on the UI: the object's children fly out from its centre in a ring, spinning
/// and fading, in real time. The children are the sparks as laid out; each starts hidden.
class SparkBurst : public engine::Component {
public:
    const char* TypeName() const override { return "SparkBurst"; }

    /// How far the sparks fly, in the UI's reference units.
    float radius = 260.0f;
    float duration = 0.7f;

    void Play();
    void Awake() override;

private:
    void HideSparks();
};

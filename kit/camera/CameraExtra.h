#pragma once
#include "engine/core/Component.h"
#include "engine/ui/IResolutionChangedHandler.h"

namespace Corvid {

/// The camera helper the capture tools look up: keeps an orthographic camera showing
/// `horizontalSize` units either side, and a perspective one the horizontal field of view it had
/// when first set up (or `horizontalFOV`, when set above 0), whenever the resolution changes.
class CameraExtra : public engine::Component, public engine::IResolutionChangedHandler {
public:
    const char* TypeName() const override { return "CameraExtra"; }

    float horizontalSize = 5.0f;
    /// Degrees across; 0 takes the camera's own at the first application.
    float horizontalFOV = 0.0f;

    void Apply();
    void ApplyNewResolution() override { Apply(); }
    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }
};

} // namespace Corvid

#pragma once
#include "engine/core/Component.h"
#include "engine/ui/IResolutionChangedHandler.h"

namespace Corvid {

/// Keeps the camera on the same object showing the same width whatever the aspect: an
/// orthographic camera `horizontalSize` units either side, a perspective one `horizontalFOV`
/// degrees across. Applied when created, when enabled and when the resolution changes.
class CameraMaintainer : public engine::Component, public engine::IResolutionChangedHandler {
public:
    const char* TypeName() const override { return "CameraMaintainer"; }

    float horizontalSize = 5.0f;
    float horizontalFOV = 35.0f;

    void Apply();
    void ApplyNewResolution() override { Apply(); }
    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }
};

} // namespace Corvid

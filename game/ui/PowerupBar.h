#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
} // namespace engine

/// The power-up meter: fills with points, punches when it gains, and offers its button when full.
class PowerupBar : public engine::Component {
public:
    const char* TypeName() const override { return "PowerupBar"; }

    /// Shown while partly filled.
    engine::Ref<engine::GameObject> barOff;
    /// Shown when full.
    engine::Ref<engine::GameObject> barOn;
    engine::Ref<engine::Image> barValue;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> tapGuide;
    /// The button's opacity while no car can be sent.
    static constexpr float NotReadyAlpha = 0.1f;

    /// Shows the stored meter (or the given fill, 0 to 1).
    void RefreshBar(std::optional<float> overrideValue);
    void PunchBar();
    /// The meter button: starts the guided run when the controller allows it.
    void OnBarPressed();

    void Update() override;
};

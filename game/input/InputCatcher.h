#pragma once
#include "engine/core/Component.h"
#include "engine/input/FingerEvent.h"

namespace engine {
struct Finger;
}

/// Turns touches on the play area into the game controller's commands: finger-downs under tap
/// control, held fingers under hold control; touches that belong to the UI send nothing.
class InputCatcher : public engine::Component {
public:
    const char* TypeName() const override { return "InputCatcher"; }

    void OnFingerTap(const engine::Finger& finger);
    void OnFingerHold(const engine::Finger& finger);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::FingerHandle tapHandle;
    engine::FingerHandle holdHandle;
};

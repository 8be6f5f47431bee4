#pragma once
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "framework/ui/TransitionOverlay.h"

namespace Corvid {

/// The game's transition: a full-screen panel that wipes across from the left while it fades in,
/// then fades out where it stands.
class FadeWipeOverlay : public TransitionOverlay {
public:
    const char* TypeName() const override { return "FadeWipeOverlay"; }

    /// The panel; the image on the same object when none is set.
    engine::Ref<engine::Image> panel;
    engine::Color color{0.11f, 0.13f, 0.2f, 1.0f};

protected:
    void Setup() override;
    engine::Routine TransitionIn(float time, bool realtime) override;
    engine::Routine TransitionOut(float time, bool realtime) override;

private:
    /// Runs `step` with the share of `time` passed, from 0 to exactly 1.
    engine::Routine Animate(float time, bool realtime, void (FadeWipeOverlay::*step)(float));
    void StepIn(float k);
    void StepOut(float k);
};

} // namespace Corvid

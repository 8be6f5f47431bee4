#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventSlot.h"
#include "engine/ui/PointerEvents.h"

namespace Corvid {

/// A hidden button that opens the debug tools after a quick series of taps, on builds whose host
/// sets the debug-tool flag.
class BackdoorButton : public engine::Component, public engine::IPointerClickHandler {
public:
    const char* TypeName() const override { return "BackdoorButton"; }

    bool backdoorEnabled = true;
    int clicksNeeded = 7;
    /// Longest pause in seconds between two counted taps.
    float maxClickInterval = 0.25f;
    engine::EventSlot onClicksReached;
    int clickCounter = 0;
    /// Game time of the last counted tap; −1 after a reset.
    float lastClick = -1.0f;

    void OnPointerClick(engine::PointerEvent& event) override;
    void OnClicked();
    void ResetClick();
    void ClearPrefs();
    void PlayBeginning(bool tutorial);
};

} // namespace Corvid

#pragma once
#include <functional>

#include "framework/ui/Popup.h"
#include "kit/time/TimeManager.h"

/// The settings dialog: music, sound effects, vibration, screen shake and reduced flashing
/// switches over the blurred game. The
/// game stands still while it is open (its own time-scale entry; the dialog animates in real
/// time) and goes on once it has closed. The switches show the stored settings through their
/// bindings; pressing one flips the setting and announces it.
class SettingsPopup : public Tandem::Popup {
public:
    const char* TypeName() const override { return "SettingsPopup"; }

    /// Opens the dialog on the scene's popup controller, over whatever is open; false without one.
    static bool Open();
    /// Closes the open popup as the back button does; false when none is open (the back press is
    /// the screens' then).
    static bool Back();
    bool Paused() const { return pause != nullptr; }

    void OnMusicPressed();
    void OnEffectsPressed();
    void OnVibratePressed();
    void OnScreenShakePressed();
    void OnReduceFlashingPressed();

    /// Real time while the dialog holds the game still: its buttons still shrink when pressed.
    float WidgetDeltaTime() const override;

    void OnCloseButtonClicked() override;
    void OnCloseByBackPhysics() override;

    void OnBeginShow(const std::any& data, bool animated) override;
    void OnBeginDismiss(bool animated, float duration) override;
    void OnDismissed() override;
    void OnDestroy() override;

protected:
    /// Shrinks the panel away while the base waits out the dismissal.
    void AnimateDismiss(float seconds, std::function<void()> done) override;

private:
    /// Flips one stored switch, applies the sound switches, clicks and tells every binding.
    static void Flip(bool (*get)(), void (*set)(bool));
    void Resume();

    Corvid::TimeManager::Entry pause;
    bool closing = false;
};

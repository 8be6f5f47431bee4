/*
 * Runs a settings dialog that holds the game at time scale zero from OnBeginShow until OnDismissed
 * or OnDestroy. The pause entry is the shared state: it marks the game as held and picks the clock
 * for the widgets. The closing flag spans the dismissal and blocks further close requests. Each
 * switch goes through Flip.
 */
#include "game/ui/SettingsPopup.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/persistence/Settings.h"
#include "framework/ui/PopupController.h"
#include "game/ui/GameSounds.h"
#include "game/ui/LiveSettingDataProvider.h"

REFLECT_TYPE(SettingsPopup, Tandem::Popup)
{
    type.Method("OnMusicPressed", &SettingsPopup::OnMusicPressed)
        .Method("OnEffectsPressed", &SettingsPopup::OnEffectsPressed)
        .Method("OnVibratePressed", &SettingsPopup::OnVibratePressed)
        .Method("OnScreenShakePressed", &SettingsPopup::OnScreenShakePressed)
        .Method("OnReduceFlashingPressed", &SettingsPopup::OnReduceFlashingPressed);
}

namespace {

// The pause's own channel: a level's follow speed-up ("game") may come and go under it.
constexpr const char* PauseChannel = "settings";

} // namespace

bool SettingsPopup::Open()
{
    Tandem::PopupController* popups = Tandem::PopupController::Instance();
    // An unregistered dialog is reported as false before Show is tried.
    if (!popups || !popups->Registered(engine::TypeOf<SettingsPopup>())) return false;
    popups->Show<SettingsPopup>(true, {}, false, true);
    return true;
}

bool SettingsPopup::Back()
{
    Tandem::PopupController* popups = Tandem::PopupController::Instance();
    Tandem::PopupContainer* container = popups ? popups->Container() : nullptr;
    Tandem::Popup* top = container ? container->Current() : nullptr;
    if (!top) return false;
    // This closes whichever popup is on top, not just this dialog. The result is true even if that
    // popup ignores the press because it is closing, so the press does not fall through to the
    // screen below.
    top->OnCloseByBackPhysics();
    return true;
}

void SettingsPopup::OnMusicPressed() { Flip(&Tandem::Settings::MusicEnabled, &Tandem::Settings::SetMusicEnabled); }

// The click is heard only when the effects were just switched on.
void SettingsPopup::OnEffectsPressed() { Flip(&Tandem::Settings::SfxEnabled, &Tandem::Settings::SetSfxEnabled); }

void SettingsPopup::OnVibratePressed()
{
    Flip(&Tandem::Settings::VibrateEnabled, &Tandem::Settings::SetVibrateEnabled);
}

void SettingsPopup::OnScreenShakePressed()
{
    Flip(&Tandem::Settings::ScreenShakeEnabled, &Tandem::Settings::SetScreenShakeEnabled);
}

void SettingsPopup::OnReduceFlashingPressed()
{
    Flip(&Tandem::Settings::ReduceFlashing, &Tandem::Settings::SetReduceFlashing);
}

// The new value is stored first, because the steps after it work from the stored settings: the
// click follows the new effects switch, and the bindings are told last, when there is a new value
// to read.
void SettingsPopup::Flip(bool (*get)(), void (*set)(bool))
{
    set(!get());
    // The buses follow the sound switches; the others change nothing there.
    GameSounds::ApplySettings();
    GameSounds::Play("click");
    LiveSettingDataProvider::Announce();
}

float SettingsPopup::WidgetDeltaTime() const
{
    // Scaled time stands at zero during the pause, which would freeze the widgets.
    return Paused() ? engine::Time::UnscaledDeltaTime() : Popup::WidgetDeltaTime();
}

// A second press while the dialog shrinks away would dismiss it twice.
void SettingsPopup::OnCloseButtonClicked()
{
    if (closing) return;
    GameSounds::Play("click");
    Popup::OnCloseButtonClicked();
}

void SettingsPopup::OnCloseByBackPhysics()
{
    if (!closing) Popup::OnCloseByBackPhysics();
}

void SettingsPopup::OnBeginShow(const std::any&, bool)
{
    closing = false;
    // A dialog shown again while it still holds the pause keeps its entry; a second one would
    // overwrite the handle needed to remove the first.
    if (!pause) pause = Corvid::TimeManager::Change(0.0f, -1.0f, true, false, PauseChannel);
}

void SettingsPopup::OnBeginDismiss(bool, float) { closing = true; }

void SettingsPopup::OnDismissed()
{
    closing = false;
    // Time runs again only once the dialog has gone, not when it begins to shrink.
    Resume();
}

// Covers a dialog destroyed while open, which would otherwise leave the game standing still.
void SettingsPopup::OnDestroy() { Resume(); }

void SettingsPopup::Resume()
{
    if (!pause) return;
    Corvid::TimeManager::RemoveTimeEntry(pause);
    // Clearing the handle lets OnDismissed and OnDestroy both call this, with the entry removed
    // once.
    pause = nullptr;
}

void SettingsPopup::AnimateDismiss(float seconds, std::function<void()> done)
{
    if (seconds > 0.0f) {
        engine::Transform* t = GetTransform();
        engine::Tweens::KillTarget(t, true);
        // The shrink must run on unscaled time, since the pause lasts until the dismissal is over.
        engine::Tweens::Scale(t, 0.0f, seconds).SetEase(engine::Ease::InBack).SetUnscaled();
    }
    // The base gets the callback in both cases, also when zero seconds skip the shrink.
    Popup::AnimateDismiss(seconds, std::move(done));
}

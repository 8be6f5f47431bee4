/*
 * Counts quick taps and fires onClicksReached when a series is long enough. A pointer click passes
 * through OnClicked only while backdoorEnabled is set, and the debug-tool flag is checked at the
 * end of the series, so taps are counted even when it is off.
 */
#include "game/ui/BackdoorButton.h"

#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "framework/persistence/Settings.h"
#include "kit/base/SuperLog.h"

namespace Corvid {

REFLECT_TYPE(BackdoorButton, engine::Component)
{
    type.Field("backdoorEnabled", &BackdoorButton::backdoorEnabled)
        .Field("clicksNeeded", &BackdoorButton::clicksNeeded)
        .Field("maxClickInterval", &BackdoorButton::maxClickInterval)
        .Field("onClicksReached", &BackdoorButton::onClicksReached)
        .Method("OnClicked", &BackdoorButton::OnClicked)
        .Method("ResetClick", &BackdoorButton::ResetClick)
        .Method("ClearPrefs", &BackdoorButton::ClearPrefs)
        .Method("PlayBeginning", &BackdoorButton::PlayBeginning);
}

void BackdoorButton::OnPointerClick(engine::PointerEvent&)
{
    if (backdoorEnabled) OnClicked();
}

void BackdoorButton::OnClicked()
{
    const float now = static_cast<float>(engine::Time::TimeSinceStart());
    // A late tap still counts as the first of a new series: with a 0.25 limit, taps at 1.0, 1.2
    // and 1.5 leave the counter at 1.
    if (clickCounter > 0 && now - lastClick > maxClickInterval) ResetClick();
    ++clickCounter;
    lastClick = now;
    if (clickCounter < clicksNeeded) return;
    // Resetting before the event lets listeners find a cleared counter, and uses up the series
    // even if the flag blocks it.
    ResetClick();
    if (Tandem::Settings::DebugToolEnabled()) onClicksReached.Invoke();
}

void BackdoorButton::ResetClick()
{
    clickCounter = 0;
    lastClick = -1.0f;
}

void BackdoorButton::ClearPrefs()
{
    // This wipes the whole store, including the progress GamePrefs keeps there.
    engine::Prefs::DeleteAll();
    SuperLog::Log("Backdoor clear prefs");
}

void BackdoorButton::PlayBeginning(bool /*tutorial*/) { SuperLog::Log("Backdoor play from beginning"); }

} // namespace Corvid

/*
 * Listens for finger events while enabled and hands their screen positions to the current
 * GameController. Both callbacks stay registered whatever the control type; each reads the config
 * per event and returns unless its own type is set.
 */
#include "game/input/InputCatcher.h"

#include "bridge/config/GlobalConfig.h"
#include "engine/input/Gestures.h"
#include "engine/reflect/Reflect.h"
#include "game/session/GameController.h"

REFLECT_TYPE(InputCatcher, engine::Component) {}

void InputCatcher::OnEnable()
{
    // Dropping the old handle first keeps a repeated enable from sending every tap twice.
    engine::Gestures::Remove(tapHandle);
    tapHandle = engine::Gestures::OnFingerDown([this](const engine::Finger& f) { OnFingerTap(f); });
    engine::Gestures::Remove(holdHandle);
    holdHandle = engine::Gestures::OnFingerSet([this](const engine::Finger& f) { OnFingerHold(f); });
}

void InputCatcher::OnDisable()
{
    // The callbacks capture this, so they must not outlive the component.
    engine::Gestures::Remove(tapHandle);
    engine::Gestures::Remove(holdHandle);
}

void InputCatcher::OnFingerTap(const engine::Finger& finger)
{
    const bool tapControl = GlobalConfig::Values()->controlType == GlobalConfig::ControlType::Tap;
    if (!tapControl || finger.startedOverGui || finger.isOverGui) return;
    // With no current controller the tap is dropped.
    if (GameController* game = GameController::Current()) game->OnTap(finger.screenPosition);
}

void InputCatcher::OnFingerHold(const engine::Finger& finger)
{
    // Only where the touch began counts: sliding over the HUD keeps sending.
    const bool holdControl = GlobalConfig::Values()->controlType == GlobalConfig::ControlType::Hold;
    if (!holdControl || finger.startedOverGui) return;
    if (GameController* game = GameController::Current()) game->OnHold(finger.screenPosition);
}

#include "game/input/InputCatcher.h"

#include "bridge/config/GlobalConfig.h"
#include "engine/input/Gestures.h"
#include "engine/reflect/Reflect.h"
#include "game/session/GameController.h"

REFLECT_TYPE(InputCatcher, engine::Component) {}

namespace {
GlobalConfig::ControlType ControlType()
{
    auto config = GlobalConfig::Instance();
    return config ? config->controlType : GlobalConfig::ControlType::Tap;
}
} // namespace

void InputCatcher::OnEnable()
{
    engine::Gestures::Remove(tapHandle);
    tapHandle = engine::Gestures::OnFingerDown([this](const engine::Finger& f) { OnFingerTap(f); });
    engine::Gestures::Remove(holdHandle);
    holdHandle = engine::Gestures::OnFingerSet([this](const engine::Finger& f) { OnFingerHold(f); });
}

void InputCatcher::OnDisable()
{
    engine::Gestures::Remove(tapHandle);
    engine::Gestures::Remove(holdHandle);
}

void InputCatcher::OnFingerTap(const engine::Finger& finger)
{
    if (ControlType() != GlobalConfig::ControlType::Tap || finger.startedOverGui || finger.isOverGui) return;
    if (GameController* game = GameController::Current()) game->OnTap(finger.screenPosition);
}

void InputCatcher::OnFingerHold(const engine::Finger& finger)
{
    // Only where the touch began counts: sliding over the HUD keeps sending.
    if (ControlType() != GlobalConfig::ControlType::Hold || finger.startedOverGui) return;
    if (GameController* game = GameController::Current()) game->OnHold(finger.screenPosition);
}

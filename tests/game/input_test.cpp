/*
 * Injects finger events into the input system and checks whether InputCatcher turns them into a
 * command, under both the tap and the hold control scheme. The game controller, level and car are
 * dormant objects, so no level plays by itself; the HUD is a real instance, and its pre-play group
 * serves as the signal. A test shows that group with Rearm, injects a touch, runs frames so that
 * the input is processed, and then asks CommandSent whether the group has been hidden.
 */
#include <gtest/gtest.h>

#include "bridge/config/GlobalConfig.h"
#include "engine/input/InputSystem.h"
#include "engine/resources/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/input/InputCatcher.h"
#include "game/session/GameController.h"
#include "game/ui/GameUI.h"
#include "game/vehicles/Car.h"
#include "game/world/LevelRoot.h"
#include "tests/game/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using Control = GlobalConfig::ControlType;

/// Touches on the play area and on the HUD's buttons, seen through the game controller: every
/// command it accepts leaves the HUD's pre-play view.
class InputCatcherTest : public testsupport::EngineTest {
protected:
    InputCatcherTest()
    {
        config = GlobalConfig::Instance();
        // The config is a shared instance, so its control type is saved here and put back in the
        // destructor; otherwise the last scheme a test set would carry over to later ones.
        savedControl = config->controlType;
        game = uitest::Dormant<GameController>("GameController");
        root = uitest::Dormant<LevelRoot>("LevelRoot");
        car = uitest::Dormant<Car>("Car");
        car->isAtStop = true;
        root->cars = {car};
        game->activeRoot = root;
        auto* canvas = engine::RectTransform::Create("UI");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        canvas->GetGameObject()->AddComponent<engine::CanvasScaler>();
        hud = engine::Instantiate("Templates/UI/HUD", canvas->GetTransform())->GetComponent<GameUI>();
        engine::GameObject::Create("Input")->AddComponent<InputCatcher>();
        hud->OnGameStart();
        Frames(1);
        // The position is read after a frame has run with the HUD in place, and comes from the
        // toggle's actual rectangle, so it follows the layout if the button moves.
        button = hud->vibrateToggle->GetComponentInParent<engine::RectTransform>()->ScreenRect().Center();
    }
    ~InputCatcherTest() override { config->controlType = savedControl; }

    bool CommandSent() const { return !hud->prePlayGroup->ActiveSelf(); }
    void Rearm() { hud->prePlayGroup->SetActive(true); }
    engine::InputSystem& Input() { return *engine::InputSystem::Current(); }

    std::shared_ptr<GlobalConfig> config;
    Control savedControl = Control::Tap;
    GameController* game = nullptr;
    LevelRoot* root = nullptr;
    Car* car = nullptr;
    GameUI* hud = nullptr;
    engine::Vector2 button;
    const engine::Vector2 playArea{200.0f, 500.0f};
};

TEST_F(InputCatcherTest, TouchesOnThePlayAreaSendAndTouchesOnTheHudDoNot)
{
    struct Case {
        Control control;
        bool onButton;
        bool sent;
    };
    for (const Case c : {Case{Control::Tap, false, true}, Case{Control::Tap, true, false},
                         Case{Control::Hold, false, true}, Case{Control::Hold, true, false}}) {
        config->controlType = c.control;
        // Without this the group would still be hidden from the previous case, and a touch that
        // sends nothing would look as if it had.
        Rearm();
        Input().InjectFingerDown(0, c.onButton ? button : playArea);
        Frames(1);
        Input().InjectFingerUp(0);
        Frames(2);
        EXPECT_EQ(CommandSent(), c.sent) << (c.control == Control::Tap ? "tap" : "hold")
                                         << (c.onButton ? " on the button" : " on the play area");
    }
}

TEST_F(InputCatcherTest, EachSchemeListensOnlyToItsOwnEvent)
{
    // Under hold control a finger keeps commanding every frame; under tap control only its touch-down.
    for (Control control : {Control::Tap, Control::Hold}) {
        config->controlType = control;
        Rearm();
        Input().InjectFingerDown(0, playArea);
        Frames(1);
        EXPECT_TRUE(CommandSent());
        // The finger stays down across this second frame, so only a scheme that sends while held
        // can hide the group again.
        Rearm();
        Frames(1);
        EXPECT_EQ(CommandSent(), control == Control::Hold) << "a finger still held";
        Input().InjectFingerUp(0);
        // Lets the release be processed before the next scheme's touch reuses finger 0.
        Frames(2);
    }
}

TEST_F(InputCatcherTest, AHoldThatSlidesOntoTheHudKeepsSending)
{
    config->controlType = Control::Hold;
    Input().InjectFingerDown(0, playArea);
    Frames(1);
    // Rearmed after the first frame, so the check below sees just the frame in which the finger is
    // already over the button.
    Rearm();
    Input().InjectFingerMove(0, button);
    Frames(1);
    EXPECT_TRUE(CommandSent()) << "only where the touch began counts";
    Input().InjectFingerUp(0);
    Frames(1);
}

} // namespace

/*
 * Checks the settings dialog over a real HUD: opening it stops game time, closing it by the back
 * press or its button lets time run again, and its own animations go on meanwhile. The buttons'
 * handlers are called directly, and the outcome is read from the time scale, the stored settings
 * and the on and off parts of the switches. Since time stands still while the dialog is open, the
 * tests let frames pass between opening, pressing and closing. A separate test at the end covers
 * the lost screen's button for watching a video.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Instantiate.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "framework/persistence/Settings.h"
#include "framework/ui/PopupController.h"
#include "framework/ui/ScaleButton.h"
#include "game/session/GameController.h"
#include "game/ui/GameUI.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/ToggleSprite.h"
#include "game/ui/UIController.h"
#include "game/world/LevelRoot.h"
#include "services/ads/VideoListener.h"
#include "tests/game/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

/// The HUD and the settings dialog from their templates under one canvas.
class SettingsPopupTest : public testsupport::EngineTest {
protected:
    // Leaves out the UIController, since most of these tests talk to the dialog directly; the back
    // button test adds its own.
    SettingsPopupTest()
    {
        game = uitest::Dormant<GameController>("GameController");
        game->activeRoot = uitest::Dormant<LevelRoot>("LevelRoot");
        auto* canvas = engine::RectTransform::Create("UI");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        hud = engine::Instantiate("Templates/UI/HUD", canvas->GetTransform())->GetComponent<GameUI>();
        popups = engine::Instantiate("Templates/UI/SettingsPopup", canvas->GetTransform())
                     ->GetComponent<Tandem::PopupController>();
        // The lookup has to include inactive objects, because the dialog starts out switched off.
        settings = popups->GetComponentInChildren<SettingsPopup>(true);
        Frames(1);
    }

    /// Whether a switch of the dialog (by its object's name) shows "on".
    bool SwitchOn(const std::string& row)
    {
        // Finds a switch by the name of its parent object, the row. It counts as on when its first
        // on part is active and its first off part is not; any other mix reads as off.
        for (auto* toggle : settings->GetGameObject()->GetComponentsInChildren<Corvid::ToggleSprite>(true))
            if (toggle->GetTransform()->Parent()->GetGameObject()->Name() == row)
                return toggle->partsOn.at(0)->ActiveSelf() && !toggle->partsOff.at(0)->ActiveSelf();
        // A misspelt or missing row fails the test here, so the false returned below is not taken
        // quietly for a switch that is off.
        ADD_FAILURE() << "no switch in " << row;
        return false;
    }

    GameController* game = nullptr;
    GameUI* hud = nullptr;
    Tandem::PopupController* popups = nullptr;
    SettingsPopup* settings = nullptr;
};

// Follows two full rounds of opening and closing, the first ended by the back press and the second
// by the close button, and expects normal speed after both.
TEST_F(SettingsPopupTest, OpensOverTheGameAndHoldsItStillUntilClosed)
{
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->GetGameObject()->ActiveSelf());
    // The return value tells whether the dialog used up the press; false leaves it to the screens.
    EXPECT_FALSE(SettingsPopup::Back()) << "nothing open: the back press is the screens'";

    hud->OnSettingsPressed();
    EXPECT_TRUE(settings->GetGameObject()->ActiveSelf());
    EXPECT_EQ(popups->Container()->Current(), settings);
    // Read before any frame has passed: the game stops with the opening itself, not when the
    // dialog has finished growing.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(settings->GetTransform()->LocalScale().x, 1.0f) << "the dialog grows in real time";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    // Back, then a second press while it shrinks away: one dismissal.
    EXPECT_TRUE(SettingsPopup::Back());
    // Still true while the dialog shrinks, so the second press is used up and does not fall
    // through to the screen below. The popup count and the time scale afterwards show that it
    // dismissed nothing more.
    EXPECT_TRUE(SettingsPopup::Back());
    Frames(30);
    EXPECT_FALSE(settings->GetGameObject()->ActiveSelf());
    EXPECT_EQ(popups->Container()->PopupCount(), 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(settings->Paused());

    // The close button does the same.
    SettingsPopup::Open();
    Frames(30);
    settings->OnCloseButtonClicked();
    Frames(30);
    EXPECT_FALSE(settings->GetGameObject()->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The time scale is checked as zero before and after, so the whole press animation has to run on
// real time.
TEST_F(SettingsPopupTest, ItsButtonsShrinkWhenPressedWhileTheGameStandsStill)
{
    SettingsPopup::Open();
    Frames(30);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    const auto buttons = settings->GetGameObject()->GetComponentsInChildren<Corvid::ScaleButton>();
    // With no buttons found, the loop below would pass without testing anything.
    ASSERT_FALSE(buttons.empty());
    engine::PointerEvent event;
    for (Corvid::ScaleButton* button : buttons) {
        const float rest = button->Scale0.x;
        // Down and up come in the same frame, the shortest possible tap; the shrink must still
        // play out in full before the button grows back.
        button->OnPointerDown(event);
        button->OnPointerUp(event);
        Frames(8); // past the 0.1 s shrink, in real time
        // The shrink is over but the button is still below its resting size, so it is caught on
        // the way back up. Twelve more frames bring it to rest.
        EXPECT_FALSE(button->GoingDown) << button->GetGameObject()->Name();
        EXPECT_LT(button->GetTransform()->LocalScale().x, rest) << button->GetGameObject()->Name();
        Frames(12);
        EXPECT_FLOAT_EQ(button->GetTransform()->LocalScale().x, rest) << button->GetGameObject()->Name();
        EXPECT_FALSE(button->GoingUp) << button->GetGameObject()->Name();
    }
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

// The back button during play pauses under the dialog; the level is left as it stands (a restart
// is the HUD's button), and a second press goes back to it.
TEST_F(SettingsPopupTest, BackDuringPlayPausesAndASecondBackResumesTheSameRun)
{
    // The controller goes on the canvas object, reached as the HUD's parent, where the screens are
    // its children.
    auto* ui = hud->GetGameObject()->GetTransform()->Parent()->GetGameObject()->AddComponent<UIController>();
    game->gameState = GameController::State::Playing;
    // Kept to compare identity later: a restarted level would show up as a different root.
    LevelRoot* root = game->activeRoot.Get();
    ui->OnBackPressed();
    EXPECT_TRUE(settings->GetGameObject()->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(game->activeRoot.Get(), root) << "the run goes on";
    EXPECT_EQ(game->gameState, GameController::State::Playing);
    // Lets the dialog finish opening, so that the second press meets it at rest.
    Frames(30);
    ui->OnBackPressed();
    Frames(30);
    EXPECT_FALSE(settings->GetGameObject()->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(game->activeRoot.Get(), root);
}

// Presses each switch twice and compares the stored value with what the switch shows before,
// between and after.
TEST_F(SettingsPopupTest, SwitchesFlipTheStoredSettingsAndShowThem)
{
    // Pairs a button's handler with the getter of the setting it should flip, so a handler wired
    // to the wrong setting fails on its own row.
    struct Case {
        const char* row;
        void (SettingsPopup::*press)();
        bool (*stored)();
    };
    const Case cases[] = {
        {"Music", &SettingsPopup::OnMusicPressed, &Tandem::Settings::MusicEnabled},
        {"Sound", &SettingsPopup::OnEffectsPressed, &Tandem::Settings::SfxEnabled},
        {"Vibration", &SettingsPopup::OnVibratePressed, &Tandem::Settings::VibrateEnabled},
        {"ScreenShake", &SettingsPopup::OnScreenShakePressed, &Tandem::Settings::ScreenShakeEnabled},
        {"ReduceFlashing", &SettingsPopup::OnReduceFlashingPressed, &Tandem::Settings::ReduceFlashing},
    };
    SettingsPopup::Open();
    Frames(2);
    for (const Case& c : cases) {
        // Read and not assumed, so the test holds whatever value the setting starts with.
        const bool before = c.stored();
        EXPECT_EQ(SwitchOn(c.row), before) << c.row;
        std::invoke(c.press, settings);
        EXPECT_EQ(c.stored(), !before) << c.row;
        EXPECT_EQ(SwitchOn(c.row), !before) << c.row;
        // The second press checks the way back and also leaves the setting as it was found.
        std::invoke(c.press, settings);
        EXPECT_EQ(c.stored(), before) << c.row;
        EXPECT_EQ(SwitchOn(c.row), before) << c.row;
    }
}

// The HUD's button and the dialog's switch take turns flipping the setting, and after each press
// the other one's display is checked too.
TEST_F(SettingsPopupTest, HudVibrationButtonAndDialogSwitchFollowOneSetting)
{
    SettingsPopup::Open();
    Frames(2);
    Corvid::ToggleSprite* icon = hud->vibrateToggle.Get();
    // Two flips a round bring the setting back. If vibration starts on, both rounds go off by the
    // HUD and on again by the dialog, so the second shows that the pair still works after a full
    // cycle.
    for (int press = 0; press < 2; ++press) {
        hud->OnVibratePressed();
        const bool on = Tandem::Settings::VibrateEnabled();
        EXPECT_EQ(icon->partsOn.at(0)->ActiveSelf(), on) << press;
        EXPECT_EQ(icon->partsOff.at(0)->ActiveSelf(), !on) << press;
        EXPECT_EQ(SwitchOn("Vibration"), on) << press;
        settings->OnVibratePressed();
        EXPECT_EQ(icon->partsOn.at(0)->ActiveSelf(), !on) << press << ": the dialog's switch moves the HUD's icon";
    }
}

/// The lost screen's watch-video button follows whether a rewarded video is ready.
class LostScreenBindingTest : public testsupport::EngineTest {};

// Drives the listener directly, with no ad network behind it.
TEST_F(LostScreenBindingTest, WatchButtonIsInteractableOnlyWithAVideo)
{
    auto* canvas = engine::RectTransform::Create("UI");
    canvas->GetGameObject()->AddComponent<engine::Canvas>();
    engine::GameObject* lost = engine::Instantiate("Templates/UI/LostScreen", canvas->GetTransform());
    VideoListener* video = lost->GetComponentInChildren<VideoListener>(true);
    ASSERT_NE(video, nullptr);
    // The listener sits on the same object as the button it governs.
    auto* watch = video->GetComponent<Corvid::ScaleButton>();
    ASSERT_NE(watch, nullptr);
    // The offer's group wakes when an offer is made.
    video->GetTransform()->Parent()->GetGameObject()->SetActive(true);
    Frames(1);
    // Covers both changes, from available to not and back, so a button that could be switched off
    // but not on again would fail.
    for (bool available : {true, false, true}) {
        video->SetAvailable(available);
        EXPECT_EQ(watch->Interactable(), available);
    }
}

} // namespace

#include "game/ui/UIController.h"

#include <utility>

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "framework/ui/TransitionOverlay.h"
#include "game/ui/GameLostUI.h"
#include "game/ui/GameSounds.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameWonUI.h"
#include "game/ui/GarageUI.h"
#include "game/ui/SettingsPopup.h"
#include "game/world/LevelRoot.h"
#include "kit/base/ObjectExtensions.h"

REFLECT_TYPE(UIController, engine::Component)
{
    type.Method("OnGameRestartPressed", &UIController::OnGameRestartPressed)
        .Method("OnGameEndNextPressed", &UIController::OnGameEndNextPressed)
        .Method("OnGameBackPressed", &UIController::OnGameBackPressed)
        .Method("OnHomePressed", &UIController::OnHomePressed)
        .Method("HideAll", &UIController::HideAll);
}

void UIController::Awake()
{
    GameSounds::ApplySettings();
    CollectScreens();
}

void UIController::CollectScreens()
{
    uis.clear();
    if (GameUI* hud = GameUI::Current()) uis.push_back(hud);
    if (GameWonUI* won = GameWonUI::Current()) uis.push_back(won);
    if (GameLostUI* lost = GameLostUI::Current()) uis.push_back(lost);
}

void UIController::OnGameStart() { ShowOnly<GameUI>(); }

void UIController::OnGameEnd(GameController::EndGameResult result)
{
    switch (result) {
    case GameController::EndGameResult::Lose:
        GameSounds::Play("lose");
        ShowLostScreen();
        break;
    case GameController::EndGameResult::Win:
        GameSounds::Play("win");
        // Real time: the won screen comes even while the game is slowed or frozen.
        ObjectExtensions::TWLEWait(this, 0.5f, true, [this] { OpenEndScreen<GameWonUI>(); });
        break;
    case GameController::EndGameResult::Discard: break;
    }
}

void UIController::OnShowSecondChance() { ShowLostScreen(); }

void UIController::ShowLostScreen()
{
    // No cover here: the lost screen comes on the crash frame and settles on its own, and a cover
    // would hide the knock-over the player needs to see.
    ShowOnly<GameLostUI>();
}

void UIController::CoverScreenChange()
{
    // The screen changes at once (the game's steps rely on it); the overlay starts covering it
    // and wipes away in real time, since a crash may have slowed or frozen the game.
    Corvid::TransitionOverlay* overlay = Corvid::TransitionOverlay::Current();
    if (overlay && !overlay->Transitioning()) overlay->Transition(nullptr, 0.0f, 0.4f, 0.05f, 0.0f, true);
}

void UIController::OnGameSecondChance() { ShowOnly<GameUI>(); }

void UIController::OnGameRestartPressed(bool /*continueCurLap*/)
{
    if (GameController* game = GameController::Current()) game->Play(PlayType::Restart);
}

void UIController::OnGameEndNextPressed()
{
    if (GameController* game = GameController::Current()) game->Play(PlayType::Next);
}

void UIController::OnGameBackPressed()
{
    if (GameController* game = GameController::Current()) game->DiscardGame();
}

void UIController::OnHomePressed() { OnGameBackPressed(); }

void UIController::HideAll()
{
    Switch([this] {
        for (IUIBase* ui : uis) ui->Hide();
    });
}

void UIController::Switch(std::function<void()> walk)
{
    pendingSwitches.push_back(std::move(walk));
    if (switching) return;
    // Should a hook throw, the next request must still find the switch free.
    struct Done {
        UIController& ui;
        ~Done()
        {
            ui.switching = false;
            ui.pendingSwitches.clear();
        }
    } done{*this};
    switching = true;
    while (!pendingSwitches.empty()) {
        std::function<void()> next = std::move(pendingSwitches.front());
        pendingSwitches.pop_front();
        next();
    }
}

void UIController::Update()
{
    if (engine::Input::BackPressed()) OnBackPressed();
}

void UIController::OnBackPressed()
{
    // An open dialog takes the back press first.
    if (SettingsPopup::Back()) return;
    if (GarageUI::Back()) return;
    GameController* game = GameController::Current();
    if (!game) return;
    // Back leaves an end screen its way on; during play it pauses the game under the settings
    // dialog (a restart is the HUD's restart button, never an accident of the back key).
    if (GameLostUI* lost = GameLostUI::Current(); lost && lost->IsShown()) {
        if (lost->watchingAds || !lost->Settled()) return;
        if (lost->adsGroup && lost->adsGroup->ActiveSelf())
            lost->OnNoThanksPressed();
        else
            lost->OnRestartPressed();
    } else if (GameWonUI* won = GameWonUI::Current(); won && won->IsShown()) {
        won->OnNextPressed();
    } else if (game->gameState == GameController::State::Playing && game->activeRoot) {
        SettingsPopup::Open();
    }
}

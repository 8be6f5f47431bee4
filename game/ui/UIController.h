#pragma once
#include <vector>

#include "game/session/GameController.h"
#include "game/ui/IUIBase.h"
#include "kit/base/SingletonMono.h"

/// Switches the three full-screen views (HUD, won, lost) on the game controller's notifications,
/// exactly one shown at a time, and turns the screens' buttons into game-controller calls.
class UIController : public Corvid::SingletonMono<UIController> {
public:
    const char* TypeName() const override { return "UIController"; }

    /// The managed screens in order: GameUI, GameWonUI, GameLostUI (found when the controller wakes).
    std::vector<IUIBase*> uis;

    void OnGameStart();
    void OnGameEnd(GameController::EndGameResult result);
    void OnShowSecondChance();
    void OnGameSecondChance();
    void OnGameRestartPressed(bool continueCurLap);
    void OnGameEndNextPressed();
    void OnGameBackPressed();
    void OnHomePressed();
    void HideAll();
    /// Shows the screen of type T and hides every other shown one, walking `uis` in order.
    template <typename T> void ShowOnly()
    {
        for (IUIBase* ui : uis) {
            bool mine = dynamic_cast<T*>(ui) != nullptr;
            if (mine && !ui->IsShown())
                ui->Show();
            else if (!mine && ui->IsShown())
                ui->Hide();
        }
    }

    /// ShowOnly<T> under the transition overlay.
    template <typename T> void OpenEndScreen()
    {
        CoverScreenChange();
        ShowOnly<T>();
    }

    void Awake() override;
    /// Escape backs out of a screen, as the back button does.
    void Update() override;
    /// The back button (Escape on desktop): closes an open dialog, takes an end screen on, and
    /// during play opens the settings dialog, which pauses the game.
    void OnBackPressed();

private:
    void CoverScreenChange();
    void ShowLostScreen();
    /// The screens of the scene, inactive ones included, in the managed order.
    void CollectScreens();
};

#pragma once
#include <deque>
#include <functional>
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
    /// Shows the screen of type T and hides every other shown one, walking `uis` in order. Asked
    /// for while screens switch (the lost screen's opening may lose the run, and the lost run asks
    /// for the lost screen), it runs once that switch is over.
    template <typename T> void ShowOnly()
    {
        Switch([this] {
            for (IUIBase* ui : uis) {
                const bool mine = dynamic_cast<T*>(ui) != nullptr;
                if (mine && !ui->IsShown())
                    ui->Show();
                else if (!mine && ui->IsShown())
                    ui->Hide();
            }
        });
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
    /// Runs `walk` over the screens now, or after the switch that is running, so that no screen's
    /// hooks run inside another switch; requests made meanwhile run in the order they came.
    void Switch(std::function<void()> walk);
    void CoverScreenChange();
    void ShowLostScreen();
    /// The screens of the scene, inactive ones included, in the managed order.
    void CollectScreens();

    std::deque<std::function<void()>> pendingSwitches;
    bool switching = false;
};

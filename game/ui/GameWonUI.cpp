#include "game/ui/GameWonUI.h"

#include "bridge/config/GlobalConfig.h"
#include "engine/reflect/Reflect.h"
#include "game/session/GameController.h"
#include "game/ui/ButtonPulse.h"
#include "game/ui/GameSounds.h"
#include "game/ui/UIController.h"
#include "game/world/LevelRoot.h"
#include "services/ads/InterstitialTrigger.h"
#include "services/ads/Mediation.h"

REFLECT_TYPE(GameWonUI, engine::Component)
{
    type.Field("coinCorner", &GameWonUI::coinCorner)
        .Field("levelBar", &GameWonUI::levelBar)
        .Field("scoreDisplay", &GameWonUI::scoreDisplay)
        .Field("levelTitle", &GameWonUI::levelTitle)
        .Field("coinAdd", &GameWonUI::coinAdd)
        .Field("nextBtn", &GameWonUI::nextBtn)
        .Method("OnNextPressed", &GameWonUI::OnNextPressed);
}

namespace {
int ActiveLevelIndex()
{
    GameController* game = GameController::Current();
    return game && game->activeRoot ? game->activeRoot->levelIndex : 0;
}
} // namespace

void GameWonUI::OnShowing()
{
    GameController* game = GameController::Current();
    const int levelIndex = ActiveLevelIndex();
    if (scoreDisplay) scoreDisplay->UpdateScore(game ? game->score : 0, false);
    if (levelBar) {
        levelBar->SetLevel(levelIndex + 1);
        levelBar->SetProgress(1.0f);
    }
    if (coinCorner) coinCorner->ResetCoin();
    if (levelTitle) levelTitle->Set(levelIndex + 1);
    if (coinAdd) coinAdd->Set(500);
    if (nextBtn) ButtonPulse::Start(nextBtn.Get());
    if (auto config = GlobalConfig::Instance()) config->CheckShowRate(levelIndex + 1);
}

void GameWonUI::OnNextPressed()
{
    GameSounds::Play("click");
    auto next = [] {
        if (UIController* ui = UIController::Current()) ui->OnGameEndNextPressed();
    };
    if (InterstitialTrigger* trigger = InterstitialTrigger::Instance())
        trigger->Show(ActiveLevelIndex(), Mediation::InterstitialEvent::GameWon, "", next);
    else
        next();
}

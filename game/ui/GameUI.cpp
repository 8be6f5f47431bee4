/*
 * Drives the in-game screen as two views, before and after the first tap, with prePlayGroup's
 * active flag as the only record of which one is up. OnGameStart puts every widget back to the
 * pre-play view for the active level, OnTap switches to the playing view, and OnGameEnd stops the
 * level bar's refresh. The cheering picture and the score pop-up are shown on request in between.
 * Widget references may be unset, so each is tested before use. The button handlers play a click
 * and pass the work on to the settings or to other screens.
 */
#include "game/ui/GameUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiAnimator.h"
#include "framework/persistence/Settings.h"
#include "game/session/GameController.h"
#include "game/session/GamePrefs.h"
#include "game/ui/EffectRandom.h"
#include "game/ui/GameSounds.h"
#include "game/ui/GarageUI.h"
#include "game/ui/LiveSettingDataProvider.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIController.h"
#include "game/world/LevelRoot.h"

REFLECT_TYPE(GameUI, engine::Component)
{
    type.Field("title", &GameUI::title)
        .Field("prePlayGroup", &GameUI::prePlayGroup)
        .Field("prePlayHand", &GameUI::prePlayHand)
        .Field("prePlayAnimator", &GameUI::prePlayAnimator)
        .Field("vibrateToggle", &GameUI::vibrateToggle)
        .Field("subPlayGroup", &GameUI::subPlayGroup)
        .Field("mainPlayGroup", &GameUI::mainPlayGroup)
        .Field("coinCorner", &GameUI::coinCorner)
        .Field("levelBar", &GameUI::levelBar)
        .Field("scoreDisplay", &GameUI::scoreDisplay)
        .Field("scoreAddDisplay", &GameUI::scoreAddDisplay)
        .Field("powerupBar", &GameUI::powerupBar)
        .Field("expressionImg", &GameUI::expressionImg)
        .Field("expressionSprites", &GameUI::expressionSprites)
        .Field("expressionLocators", &GameUI::expressionLocators)
        .Field("bestScore", &GameUI::bestScore)
        .Method("OnRestartPressed", &GameUI::OnRestartPressed)
        .Method("OnVibratePressed", &GameUI::OnVibratePressed)
        .Method("OnSettingsPressed", &GameUI::OnSettingsPressed)
        .Method("OnGaragePressed", &GameUI::OnGaragePressed);
}

// Without a controller or an active level the index falls back to 0, so the screen is laid out as
// for the first level.
void GameUI::OnGameStart()
{
    GameController* game = GameController::Current();
    const int levelIndex = game && game->activeRoot ? game->activeRoot->levelIndex : 0;
    if (title) {
        title->GetGameObject()->SetActive(levelIndex <= 0);
        title->SetTrigger("In");
    }
    if (vibrateToggle) vibrateToggle->UpdateSprite(Tandem::Settings::VibrateEnabled());
    if (prePlayGroup) prePlayGroup->SetActive(true);
    // On the first level (index 0) this group stays hidden until OnTap, leaving the title alone;
    // later levels show it at once. subPlayGroup waits for the tap on every level.
    if (mainPlayGroup) mainPlayGroup->SetActive(levelIndex > 0);
    if (subPlayGroup) subPlayGroup->SetActive(false);
    // Indices 0 to 3 get the hand and the "Fast" animation; from index 4 on the hand is gone and
    // the animation is "Slow".
    if (prePlayHand) prePlayHand->SetActive(levelIndex < 4);
    if (prePlayAnimator) prePlayAnimator->SetTrigger(levelIndex < 4 ? "Fast" : "Slow");
    if (scoreDisplay) scoreDisplay->UpdateScore(game ? game->score : 0, false);
    if (scoreAddDisplay) scoreAddDisplay->Clear();
    if (levelBar) {
        // Indices count from 0 and the bar from 1, so index 0 is passed as level 1.
        levelBar->SetLevel(levelIndex + 1);
        levelBar->autoRefresh = true;
    }
    if (coinCorner) coinCorner->ResetCoin();
    if (powerupBar) powerupBar->RefreshBar(std::nullopt);
    if (expressionImg) expressionImg->GetGameObject()->SetActive(false);
    if (bestScore) {
        const int best = GamePrefs::BestScore(levelIndex);
        // A best of 0 counts as no score yet, so the text is hidden rather than showing a zero.
        bestScore->GetGameObject()->SetActive(best > 0);
        bestScore->Set(best);
    }
}

void GameUI::OnTap()
{
    // The first call switches the group off, so further taps in the same run stop here and "Out"
    // is triggered once.
    if (!prePlayGroup || !prePlayGroup->ActiveSelf()) return;
    prePlayGroup->SetActive(false);
    if (mainPlayGroup) mainPlayGroup->SetActive(true);
    if (subPlayGroup) subPlayGroup->SetActive(true);
    if (title) title->SetTrigger("Out");
}

void GameUI::OnTapTooEarly()
{
    // Unlike OnTap this asks for ActiveInHierarchy: a hint under an inactive parent can't be seen,
    // so there is nothing to pulse.
    if (!prePlayGroup || !prePlayGroup->ActiveInHierarchy()) return;
    engine::Transform* hint = prePlayGroup->GetTransform();
    // Finished first, so taps in quick succession never leave the hint mid-scale.
    engine::Tweens::KillTarget(hint, true);
    engine::Tweens::PunchScale(hint, engine::Vector3(0.12f, 0.12f, 0.0f), 0.35f, 6, 1.0f);
}

void GameUI::OnGameEnd()
{
    if (levelBar) levelBar->autoRefresh = false;
}

// One showing lasts 0.35 + 1.35 + 0.25 = 1.95 seconds and then switches the image off. With no
// sprites listed the image keeps the one it has, and with no locators it stays where it is.
void GameUI::ShowExpression()
{
    if (!expressionImg) return;
    engine::Image* img = expressionImg.Get();
    if (!expressionSprites.empty()) {
        img->SetSprite(expressionSprites[EffectRandom::Index(expressionSprites.size())].Make());
        // The size comes from the sprite just set, so this has to follow SetSprite.
        img->SetNativeSize();
    }
    // The place is drawn separately from the picture, so any picture may turn up at any locator.
    if (!expressionLocators.empty())
        if (engine::Transform* at = expressionLocators[EffectRandom::Index(expressionLocators.size())].Get())
            img->GetTransform()->SetPosition(at->Position());
    img->GetGameObject()->SetActive(true);
    engine::Transform* t = img->GetTransform();
    t->SetLocalScale(engine::Vector3());
    // Ends a showing still under way. Its last callback would otherwise hide the new one early:
    // called again after 1 second, the picture would vanish 0.95 seconds into its second showing.
    engine::Tweens::Kill(engine::TweenId(img));
    engine::Tweens::NewSequence()
        .SetId(engine::TweenId(img))
        .SetTarget(img)
        .Append(engine::Tweens::Scale(t, 1.0f, 0.35f).SetEase(engine::Ease::OutBack))
        .AppendInterval(1.35f)
        .Append(engine::Tweens::Scale(t, 0.0f, 0.25f).SetEase(engine::Ease::OutBack))
        .AppendCallback([ref = expressionImg] {
            // The callback runs long after this method has returned, so it holds a Ref and checks
            // it instead of relying on the raw pointer.
            if (ref) ref->GetGameObject()->SetActive(false);
        });
}

void GameUI::ShowScoreAdd(int score, const std::string& sub, bool yellow)
{
    if (scoreAddDisplay) scoreAddDisplay->Show(score, sub, yellow);
}

void GameUI::OnRestartPressed()
{
    GameSounds::Play("click");
    if (UIController* ui = UIController::Current()) ui->OnGameRestartPressed(false);
}

void GameUI::OnVibratePressed()
{
    GameSounds::Play("click");
    const bool on = !Tandem::Settings::VibrateEnabled();
    // Stored before the announcement, so a listener that reads the setting on hearing it finds the
    // new value.
    Tandem::Settings::SetVibrateEnabled(on);
    // The button's icon and the settings dialog's switch follow through their bindings.
    LiveSettingDataProvider::Announce();
}

void GameUI::OnGaragePressed()
{
    GameSounds::Play("click");
    GarageUI::Open();
}

void GameUI::RefreshCoins()
{
    if (coinCorner) coinCorner->ResetCoin();
}

// The same test as OnTap's guard, so both agree on when a run has begun. Without a prePlayGroup
// the answer is false.
bool GameUI::BeforeFirstTap() const { return prePlayGroup && prePlayGroup->ActiveSelf(); }

void GameUI::OnSettingsPressed()
{
    GameSounds::Play("click");
    SettingsPopup::Open();
}

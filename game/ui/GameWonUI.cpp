/*
 * Settles and presents a win in two steps. OnShowing pays the reward held by the game controller,
 * fills in the texts and notes in showNewBest whether a badge is due; OnShown then uses up that
 * note and plays the badge's animation, so it relies on OnShowing having run first. The coin
 * count-up and the badge run on unscaled time. Leaving by the next button goes through the
 * interstitial trigger when there is one, and then to UIController.
 */
#include "game/ui/GameWonUI.h"

#include <algorithm>

#include "bridge/config/GlobalConfig.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/session/GameController.h"
#include "game/ui/ButtonPulse.h"
#include "game/ui/GameSounds.h"
#include "game/ui/GarageUI.h"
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
        .Field("newBest", &GameWonUI::newBest)
        .Field("bestText", &GameWonUI::bestText)
        .Field("sparks", &GameWonUI::sparks)
        .Method("OnNextPressed", &GameWonUI::OnNextPressed)
        .Method("OnGaragePressed", &GameWonUI::OnGaragePressed);
}

namespace {
// The badge waits for the screen's entrance to settle.
constexpr float NewBestDelay = 0.45f;

// The counter's own pace takes many seconds over a reward this size: the screen counts it up in
// a moment, in real time, to the new balance.
constexpr float CountUpDelay = 0.3f;
constexpr float CountUpSeconds = 1.4f;

void CountUp(CoinCorner* corner, int paid)
{
    const float to = static_cast<float>(corner->TargetCoin());
    // Set at once rather than by the tween, so the old balance is what stands there during the
    // delay.
    corner->SetDisplayCoin(to - static_cast<float>(paid));
    engine::Ref<CoinCorner> ref(corner);
    // Both lambdas hold a Ref, so if the corner goes away during the count the getter yields 0 and
    // the setter does nothing.
    engine::Tweens::Value([ref] { return ref ? ref->DisplayCoin() : 0.0f; },
                          [ref](float value) {
                              if (ref) ref->SetDisplayCoin(value);
                          },
                          to, CountUpSeconds)
        .SetDelay(CountUpDelay)
        .SetEase(engine::Ease::OutCubic)
        .SetTarget(corner)
        .SetUnscaled();
}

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
    // The screen pays what it shows, once: shown again for the same win it pays nothing more.
    LevelReward none;
    // A negative setting is shown as 0.
    none.shown = std::max(0, GlobalConfig::Values()->levelWonCoins);
    // Shown without a win of this level on record (a test, a tool), it shows the reward and pays nothing.
    LevelReward& reward = game && game->wonReward.levelIndex == levelIndex ? game->wonReward : none;
    // reward refers to the controller's own record, not a copy, so what Pay changes there is still
    // known the next time the screen opens.
    const int paid = reward.Pay();
    if (coinCorner) {
        // Comes after Pay, so that the counter picks up the new balance before CountUp winds it
        // back.
        coinCorner->ResetCoin();
        if (paid > 0) CountUp(coinCorner.Get(), paid);
    }
    if (levelTitle) levelTitle->Set(levelIndex + 1);
    if (coinAdd) coinAdd->Set(reward.shown);
    // Hidden even when a new best is due: the badge may still be up from an earlier win, and
    // PlayNewBest switches it on at its own moment.
    if (newBest) newBest->SetActive(false);
    if (bestText) {
        // The old best appears only when it still stands. A previous best of 100 is shown after a
        // run that did not beat it, but not beside the badge, nor when it is 0.
        bestText->GetGameObject()->SetActive(!reward.newBest && reward.previousBest > 0);
        bestText->Set(reward.previousBest);
    }
    showNewBest = reward.newBest;
    if (nextBtn) ButtonPulse::Start(nextBtn.Get());
    if (auto config = GlobalConfig::Instance()) config->CheckShowRate(levelIndex + 1);
}

void GameWonUI::OnShown()
{
    if (showNewBest) PlayNewBest();
}

void GameWonUI::PlayNewBest()
{
    // Cleared before the badge is checked, so the note is used up even without one, and another
    // OnShown does not replay it.
    showNewBest = false;
    if (!newBest) return;
    engine::GameObject* badge = newBest.Get();
    badge->SetActive(true);
    engine::Transform* t = badge->GetTransform();
    // Tweens from an earlier showing that still target the badge would fight the new ones over its
    // scale, so they go before the pose is reset.
    engine::Tweens::KillTarget(t);
    t->SetLocalScale(engine::Vector3());
    t->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -12.0f));
    engine::Ref<SparkBurst> burst = sparks;
    // After the screen's own entrance: it lands big, settles, then breathes slowly.
    engine::Tweens::NewSequence()
        .SetTarget(t)
        .SetUnscaled()
        .AppendInterval(NewBestDelay)
        .AppendCallback([burst] {
            // Sound and sparks start together at 0.45 seconds, just as the badge begins to grow.
            // It swells to 1.25 while turning from -12 to 6 degrees, and is back at scale 1 by
            // 0.85 seconds.
            GameSounds::Play("newbest");
            if (burst) burst->Play();
        })
        .Append(engine::Tweens::Scale(t, 1.25f, 0.22f).SetEase(engine::Ease::OutBack))
        .Join(engine::Tweens::LocalRotate(t, engine::Vector3(0.0f, 0.0f, 6.0f), 0.22f))
        .Append(engine::Tweens::Scale(t, 1.0f, 0.18f).SetEase(engine::Ease::OutQuad))
        .AppendCallback([t] {
            // The breathing repeats without end, so it starts as a tween of its own instead of a
            // step in the sequence, and must be set to unscaled time again. One breath, from 1 to
            // 1.07 and back, takes 1.2 seconds.
            engine::Tweens::Scale(t, 1.07f, 0.6f)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetUnscaled();
        });
}

void GameWonUI::OnGaragePressed()
{
    GameSounds::Play("click");
    GarageUI::Open();
}

void GameWonUI::OnNextPressed()
{
    GameSounds::Play("click");
    // UIController is looked up when this runs, not when the button is pressed, since an
    // advertisement may come in between.
    auto next = [] {
        if (UIController* ui = UIController::Current()) ui->OnGameEndNextPressed();
    };
    // Without a trigger the step is taken directly, so the button still leads on.
    if (InterstitialTrigger* trigger = InterstitialTrigger::Instance())
        trigger->Show(ActiveLevelIndex(), Mediation::InterstitialEvent::GameWon, "", next);
    else
        next();
}

/*
 * Runs the screen after a lost run, which may offer a second chance for a rewarded video before
 * the plain restart. OnShowing fills in the figures and picks the group of buttons; OnShown then
 * plays the entrance and starts the countdown. A countdown that runs out, a refusal and a video
 * that fails all pass through OnSkipAds, while a watched video goes to the GameController. The
 * countdown handle, the watching flag and the onSkipAds callback are shared by these paths, so
 * each path stops the countdown before going on.
 */
#include "game/ui/GameLostUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/session/GameController.h"
#include "game/ui/ButtonPulse.h"
#include "game/ui/GameSounds.h"
#include "game/ui/UIController.h"
#include "game/world/LevelRoot.h"
#include "services/ads/InterstitialTrigger.h"
#include "services/ads/Mediation.h"

REFLECT_TYPE(GameLostUI, engine::Component)
{
    type.Field("coinCorner", &GameLostUI::coinCorner)
        .Field("levelBar", &GameLostUI::levelBar)
        .Field("scoreDisplay", &GameLostUI::scoreDisplay)
        .Field("restartBtn", &GameLostUI::restartBtn)
        .Field("progressTitle", &GameLostUI::progressTitle)
        .Field("noAdsGroup", &GameLostUI::noAdsGroup)
        .Field("adsGroup", &GameLostUI::adsGroup)
        .Field("adsTime", &GameLostUI::adsTime)
        .Field("timer", &GameLostUI::timer)
        .Field("timerValue", &GameLostUI::timerValue)
        .Field("noThanks", &GameLostUI::noThanks)
        .Field("title", &GameLostUI::title)
        .Field("slideIn", &GameLostUI::slideIn)
        .Field("entranceTime", &GameLostUI::entranceTime)
        .Field("content", &GameLostUI::content)
        .Field("crashBeat", &GameLostUI::crashBeat)
        .Method("OnAdsPressed", &GameLostUI::OnAdsPressed)
        .Method("OnNoThanksPressed", &GameLostUI::OnNoThanksPressed)
        .Method("OnRestartPressed", &GameLostUI::OnRestartPressed);
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown)
{
    if (go) go->SetActive(shown);
}
} // namespace

// Falls back to 0 without a running level, so the level bar then reads 1.
int GameLostUI::LevelIndex() const
{
    GameController* game = GameController::Current();
    return game && game->activeRoot ? game->activeRoot->levelIndex : 0;
}

// Needs a current game, a second chance not yet used and a rewarded video ready at this moment.
// The answer is worked out on each call, not remembered.
bool GameLostUI::OfferSecondChance() const
{
    GameController* game = GameController::Current();
    return game && !game->usedSecondChance && Mediation::IsRewardedAvailable();
}

// PlayEntrance switches interaction off and the end of its fade switches it on again, so this is
// false throughout the beat and the fade. A screen without a content group counts as settled.
bool GameLostUI::Settled() const { return !content || content->Interactable(); }

void GameLostUI::OnShowing()
{
    GameController* game = GameController::Current();
    LevelRoot* root = game ? game->activeRoot.Get() : nullptr;
    const float progress = root ? root->progress() : 0.0f;
    if (scoreDisplay) scoreDisplay->UpdateScore(game ? game->score : 0, false);
    if (levelBar) {
        levelBar->SetLevel(LevelIndex() + 1);
        levelBar->SetProgress(progress);
    }
    if (coinCorner) coinCorner->ResetCoin();
    // Float arithmetic on purpose: 0.4 shows 40, and the text never reaches 100.
    if (progressTitle) progressTitle->Set(std::ceil(std::min(progress, 0.99f) * 100.0f));
    if (restartBtn) ButtonPulse::Start(restartBtn.Get());
    if (!OfferSecondChance()) {
        SetShown(adsGroup, false);
        SetShown(noAdsGroup, true);
        // The member is emptied before the callback runs, so a later skip cannot run it twice and
        // the callback itself may set a new one.
        if (onSkipAds) std::exchange(onSkipAds, nullptr)();
    } else {
        SetShown(adsGroup, true);
        SetShown(noAdsGroup, false);
    }
    // Clears the flag of an earlier showing, which would otherwise make OnAdsPressed ignore every
    // press.
    watchingAds = false;
}

void GameLostUI::OnShown()
{
    PlayEntrance();
    if (OfferSecondChance()) {
        // A countdown left from an earlier showing would run beside the new one, and both would
        // end in OnSkipAds.
        timerRoutine.Stop();
        timerRoutine = StartRoutine(Countdown());
    }
}

void GameLostUI::PlayEntrance()
{
    // The screen is there at once, yet clear and deaf to presses for the crash's beat: the car
    // tumbles and the camera shakes in plain view. Then, in real time (the crash may freeze the
    // game), the veil fades in, the title pops and the buttons rise from below, while the middle
    // of the screen keeps the crash in view.
    if (engine::CanvasGroup* group = content.Get()) {
        engine::Tweens::KillTarget(group);
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        // The fade takes 60% of entranceTime, so presses are accepted while the title and buttons
        // are still settling. With crashBeat 0.5 and entranceTime 1, that is 1.1 seconds after the
        // start.
        engine::Tweens::Value([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                              entranceTime * 0.6f)
            .SetTarget(group)
            .SetDelay(crashBeat)
            .SetUnscaled()
            .OnComplete([group] {
                group->SetInteractable(true);
                group->SetBlocksRaycasts(true);
            });
    }
    if (engine::RectTransform* t = title.Get()) {
        engine::Transform* tr = t->GetTransform();
        engine::Tweens::KillTarget(tr);
        tr->SetLocalScale(engine::Vector3(1.6f, 1.6f, 1.0f));
        engine::Tweens::Scale(tr, engine::Vector3(1.0f, 1.0f, 1.0f), entranceTime)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(crashBeat)
            .SetUnscaled();
    }
    for (const auto& ref : slideIn) {
        engine::RectTransform* rect = ref.Get();
        if (!rect) continue;
        engine::Tweens::KillTarget(rect);
        // Each element comes to rest at anchored position zero, not where it stood before, so
        // whatever is put in slideIn has to be laid out for that.
        const engine::Vector2 rest(0.0f, 0.0f);
        rect->SetAnchoredPosition(engine::Vector2(0.0f, -420.0f));
        engine::Tweens::Value([rect] { return rect->AnchoredPosition(); },
                              [rect](engine::Vector2 v) { rect->SetAnchoredPosition(v); }, rest, entranceTime)
            .SetTarget(rect)
            .SetEase(engine::Ease::OutCubic)
            .SetDelay(crashBeat)
            .SetUnscaled();
    }
}

engine::Routine GameLostUI::Countdown()
{
    if (noThanks) noThanks->GetGameObject()->SetActive(false);
    float t = adsTime;
    // The refusal button appears two seconds into the offer: with adsTime 5, when 3 seconds are
    // left. An offer of two seconds or less shows it only as the time runs out.
    const float showNoThanksAt = std::max(adsTime - 2.0f, 0.0f);
    // Starts at the first number shown, so that one makes no sound. From 5 the ticks come on the
    // change to 4, 3, 2, 1 and 0.
    int shown = static_cast<int>(std::ceil(t));
    while (t >= 0.0f) {
        if (timer) timer->SetFillAmount(adsTime > 0.0f ? t / adsTime : 0.0f);
        const int second = static_cast<int>(std::ceil(t));
        // Each second that runs out knocks, so the offer is heard running down.
        if (second != shown) GameSounds::Play("tick");
        shown = second;
        if (timerValue) timerValue->SetText(std::to_string(second));
        if (t <= showNoThanksAt && noThanks && !noThanks->GetGameObject()->ActiveSelf())
            noThanks->GetGameObject()->SetActive(true);
        // The subtraction below is capped at what is left, so t lands exactly on 0 and one last
        // pass draws the empty ring and the 0. A plain subtraction could go negative and leave the
        // loop with 1 still showing.
        if (t <= 0.0f) break;
        co_await engine::NextFrame{};
        // Real time: after a crash at the last stop the rear car's speed-up is still on, and the
        // offer must last its five seconds wherever the crash happened.
        t -= std::min(t, engine::Time::UnscaledDeltaTime());
    }
    // Cleared first because OnSkipAds stops timerRoutine, which at this point is the very routine
    // that is running.
    timerRoutine = {};
    OnSkipAds(true);
}

void GameLostUI::OnSkipAds(bool showInter)
{
    // Also reached from buttons and video callbacks, when a countdown may still be running; left
    // alone, it would end the offer a second time.
    timerRoutine.Stop();
    timerRoutine = {};
    SetShown(adsGroup, false);
    SetShown(noAdsGroup, true);
    if (showInter)
        if (InterstitialTrigger* trigger = InterstitialTrigger::Instance())
            trigger->Show(LevelIndex(), Mediation::InterstitialEvent::GameLost, "", nullptr);
    if (onSkipAds) std::exchange(onSkipAds, nullptr)();
}

void GameLostUI::OnAdsPressed()
{
    if (watchingAds) return;
    GameSounds::Play("click");
    // The countdown must not run out behind the video, as that would skip the offer while the
    // player is watching.
    timerRoutine.Stop();
    timerRoutine = {};
    // The video that was ready when the offer appeared may no longer be; the press then counts as
    // a skip.
    if (!Mediation::IsRewardedAvailable()) {
        OnSkipAds(true);
        return;
    }
    watchingAds = true;
    // The video can outlast this screen, so the callbacks hold a Ref and check it before calling
    // back.
    engine::Ref<GameLostUI> self(this);
    Mediation::ShowRewardedVideo(
        Mediation::VideoHandler::Type::SecondChance,
        [self] {
            if (self) self->OnAdsWatched();
        },
        [self] {
            if (self) self->OnSkipAds(true);
        });
}

void GameLostUI::OnAdsWatched()
{
    if (GameController* game = GameController::Current()) game->OnSecondChanceAdsWatched();
}

void GameLostUI::OnNoThanksPressed()
{
    GameSounds::Play("click");
    // No interstitial here, because OnRestartPressed below asks for one itself and the player
    // would face two requests.
    OnSkipAds(false);
    // OnSkipAds has just switched this group on; it is hidden again since the restart follows
    // without another press.
    SetShown(noAdsGroup, false);
    OnRestartPressed();
}

void GameLostUI::OnRestartPressed()
{
    GameSounds::Play("click");
    // Captures nothing and looks up the UIController when it runs, so it does not depend on this
    // screen still existing. It is handed to the trigger along with the request, or called
    // directly when there is no trigger, so a restart never hinges on ads being set up.
    auto restart = [] {
        if (UIController* ui = UIController::Current()) ui->OnGameRestartPressed(false);
    };
    if (InterstitialTrigger* trigger = InterstitialTrigger::Instance())
        trigger->Show(LevelIndex(), Mediation::InterstitialEvent::GameLost, "", restart);
    else
        restart();
}

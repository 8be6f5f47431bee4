#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/ui/CoinCorner.h"
#include "game/ui/LevelBar.h"
#include "game/ui/ScoreDisplay.h"
#include "game/ui/TextSetter.h"
#include "game/ui/UIBase.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

/// The lost screen: the progress reached, the second-chance offer with its countdown ring, restart.
class GameLostUI : public UIBase<GameLostUI> {
public:
    const char* TypeName() const override { return "GameLostUI"; }

    engine::Ref<CoinCorner> coinCorner;
    engine::Ref<LevelBar> levelBar;
    engine::Ref<ScoreDisplay> scoreDisplay;
    engine::Ref<engine::GameObject> restartBtn;
    engine::Ref<Corvid::TextSetter> progressTitle;
    engine::Ref<engine::GameObject> noAdsGroup;
    engine::Ref<engine::GameObject> adsGroup;
    /// Seconds the offer lasts.
    float adsTime = 5.0f;
    engine::Ref<engine::Image> timer;
    engine::Ref<engine::Text> timerValue;
    engine::Ref<engine::Text> noThanks;
    engine::RoutineHandle timerRoutine;
    /// Pops onto the screen as it opens.
    engine::Ref<engine::RectTransform> title;
    /// Slide up into place as the screen opens (the offer, the restart button).
    std::vector<engine::Ref<engine::RectTransform>> slideIn;
    /// Seconds of real time the screen takes to settle; the countdown runs meanwhile.
    float entranceTime = 0.35f;
    /// The whole screen's opacity: clear for the crash's beat, then faded in with the entrance.
    engine::Ref<engine::CanvasGroup> content;
    /// Seconds of real time the screen stays clear after it opens, so the knock-over is seen.
    float crashBeat = 0.5f;
    /// Run when the offer is declined or lapses (the game controller's lose step).
    std::function<void()> onSkipAds;
    bool watchingAds = false;

    void OnAdsPressed();
    void OnNoThanksPressed();
    void OnRestartPressed();
    void SetOnSkipAds(std::function<void()> callback) { onSkipAds = std::move(callback); }
    void OnSkipAds(bool showInter);
    void OnAdsWatched();

    /// The crash's beat is over and the screen takes presses (the back button waits for it too).
    bool Settled() const;

    void OnShowing() override;
    void OnShown() override;

private:
    engine::Routine Countdown();
    void PlayEntrance();
    bool OfferSecondChance() const;
    int LevelIndex() const;
};

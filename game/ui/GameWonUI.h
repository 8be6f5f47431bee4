#pragma once
#include "engine/core/Object.h"
#include "game/ui/CoinCorner.h"
#include "game/ui/LevelBar.h"
#include "game/ui/ScoreDisplay.h"
#include "game/ui/SparkBurst.h"
#include "game/ui/TextSetter.h"
#include "game/ui/UIBase.h"

namespace engine {
class GameObject;
}

/// The won screen: the level done, the score, the coin reward and next.
class GameWonUI : public UIBase<GameWonUI> {
public:
    const char* TypeName() const override { return "GameWonUI"; }

    engine::Ref<CoinCorner> coinCorner;
    engine::Ref<LevelBar> levelBar;
    engine::Ref<ScoreDisplay> scoreDisplay;
    engine::Ref<Corvid::TextSetter> levelTitle;
    engine::Ref<Corvid::TextSetter> coinAdd;
    engine::Ref<engine::GameObject> nextBtn;
    /// The "NEW BEST" badge, shown when the run beat the level's best score.
    engine::Ref<engine::GameObject> newBest;
    /// The level's best score under the run's score, when the run did not beat it.
    engine::Ref<Corvid::TextSetter> bestText;
    /// The sparks that burst from the badge.
    engine::Ref<SparkBurst> sparks;

    void OnNextPressed();
    /// Opens the garage over the screen.
    void OnGaragePressed();

    void OnShowing() override;
    void OnShown() override;

private:
    /// The badge stamps in with its sound and a burst of sparks.
    void PlayNewBest();

    bool showNewBest = false;
};

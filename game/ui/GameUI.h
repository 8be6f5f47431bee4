#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/AssetDescriptions.h"
#include "game/ui/CoinCorner.h"
#include "game/ui/LevelBar.h"
#include "game/ui/PowerupBar.h"
#include "game/ui/ScoreAddDisplay.h"
#include "game/ui/ScoreDisplay.h"
#include "game/ui/TextSetter.h"
#include "game/ui/ToggleSprite.h"
#include "game/ui/UIBase.h"

namespace engine {
class GameObject;
class Image;
class Transform;
class UiAnimator;
} // namespace engine

/// The in-game screen: the title and tap hint before the first tap, then score, level bar, coin
/// counter, power-up meter and the occasional cheering picture.
class GameUI : public UIBase<GameUI> {
public:
    const char* TypeName() const override { return "GameUI"; }

    engine::Ref<engine::UiAnimator> title;
    engine::Ref<engine::GameObject> prePlayGroup;
    engine::Ref<engine::GameObject> prePlayHand;
    engine::Ref<engine::UiAnimator> prePlayAnimator;
    engine::Ref<Corvid::ToggleSprite> vibrateToggle;
    engine::Ref<engine::GameObject> subPlayGroup;
    engine::Ref<engine::GameObject> mainPlayGroup;
    engine::Ref<CoinCorner> coinCorner;
    engine::Ref<LevelBar> levelBar;
    engine::Ref<ScoreDisplay> scoreDisplay;
    engine::Ref<ScoreAddDisplay> scoreAddDisplay;
    engine::Ref<PowerupBar> powerupBar;
    engine::Ref<engine::Image> expressionImg;
    std::vector<engine::SpriteShape> expressionSprites;
    std::vector<engine::Ref<engine::Transform>> expressionLocators;
    /// The level's best score by the level bar before the first tap (hidden before the first win).
    engine::Ref<Corvid::TextSetter> bestScore;

    void OnGameStart();
    /// Leaves the pre-play view on the first command of a run.
    void OnTap();
    /// A tap while the convoy still rolls up to the first stop: it cannot count yet, so the tap
    /// hint pulses to say it was felt.
    void OnTapTooEarly();
    void OnGameEnd();
    void ShowExpression();
    void ShowScoreAdd(int score, const std::string& sub, bool yellow);
    void OnRestartPressed();
    void OnVibratePressed();
    /// Opens the settings dialog, which holds the game still while it is open.
    void OnSettingsPressed();
    /// Opens the garage (its button shows before the first tap).
    void OnGaragePressed();
    /// The coin counter shows the stored balance (after a purchase).
    void RefreshCoins();
    /// The pre-play view is up: no command has been given yet this run.
    bool BeforeFirstTap() const;
};

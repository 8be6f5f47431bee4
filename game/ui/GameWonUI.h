/*
 * Declares the won screen, whose widgets are filled in OnShowing and whose button ends in
 * OnNextPressed.
 */
#pragma once
#include "engine/core/Object.h"
#include "game/ui/CoinCorner.h"
#include "game/ui/LevelBar.h"
#include "game/ui/ScoreDisplay.h"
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
    // Receives the level number counted from 1.
    engine::Ref<Corvid::TextSetter> levelTitle;
    engine::Ref<Corvid::TextSetter> coinAdd;
    // Held as a plain object because the screen only starts a pulse on it.
    engine::Ref<engine::GameObject> nextBtn;

    void OnNextPressed();

    void OnShowing() override;
};

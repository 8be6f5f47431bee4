#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/TextSetter.h"

/// The run's score.
class ScoreDisplay : public engine::Component {
public:
    const char* TypeName() const override { return "ScoreDisplay"; }

    engine::Ref<Corvid::TextSetter> scoreText;

    int score() const { return shown; }
    void SetScore(int value);
    /// Shows the value; animated, with a punch that first finishes any running one.
    void UpdateScore(int value, bool anim);

private:
    int shown = 0;
};

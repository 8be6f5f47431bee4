#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/TextSetter.h"
#include "kit/math/RangeFloat.h"

/// The coin counter: it scrolls towards the stored balance.
class CoinCorner : public engine::Component {
public:
    const char* TypeName() const override { return "CoinCorner"; }

    engine::Ref<Corvid::TextSetter> valueText;
    /// Coins per second while catching up.
    float coinChangeSpeed = 20.0f;
    /// Bounds in seconds of one catch-up.
    Corvid::RangeFloat coinChangeTime{1.0f, 3.0f};

    float DisplayCoin() const { return displayCoin; }
    /// Shows the value rounded to the nearest integer (halves to even).
    void SetDisplayCoin(float value);
    int TargetCoin() const { return targetCoin; }
    void SetTargetCoin(int value) { targetCoin = value; }

    void ResetCoin();
    void UpdateTargetCoin();

    void Update() override;

private:
    float displayCoin = 0.0f;
    int targetCoin = 0;
};

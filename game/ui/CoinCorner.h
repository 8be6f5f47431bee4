#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "framework/ui/DataProvider.h"
#include "game/ui/TextSetter.h"
#include "kit/math/RangeFloat.h"

namespace engine {
class Transform;
}

/// The coin counter: it scrolls towards the stored balance. It provides the whole number it shows,
/// announcing each change, and its label follows through a data binding.
class CoinCorner : public Tandem::DataProvider {
public:
    const char* TypeName() const override { return "CoinCorner"; }

    /// The label the binding writes.
    engine::Ref<Corvid::TextSetter> valueText;
    /// Coins per second while catching up.
    float coinChangeSpeed = 20.0f;
    /// Bounds in seconds of one catch-up.
    Corvid::RangeFloat coinChangeTime{1.0f, 3.0f};
    /// The counter's coin; a collected coin flies into it (a copy of it, from where the coin was).
    engine::Ref<engine::Transform> icon;
    /// Seconds a collected coin takes to reach the counter.
    float flightTime = 0.55f;

    float DisplayCoin() const { return displayCoin; }
    /// Shows the value rounded to the nearest integer (halves to even).
    void SetDisplayCoin(float value);
    int TargetCoin() const { return targetCoin; }
    void SetTargetCoin(int value) { targetCoin = value; }

    void ResetCoin();
    void UpdateTargetCoin();
    /// Sends a coin from a point of the UI (world space of the canvas) into the counter, under
    /// `parent`: it grows as it leaves, shrinks into the counter's coin and makes it bounce.
    void FlyCoinFrom(engine::Vector3 uiPosition, engine::Transform* parent);

    void Update() override;

    engine::TypeDesc GetDataType() const override { return engine::TypeDesc(engine::TypeKind::Int, nullptr, 32); }
    engine::Value GetData() const override { return engine::Value(shown); }

private:
    float displayCoin = 0.0f;
    int targetCoin = 0;
    int shown = 0;
};

#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/ui/TextSetter.h"

/// A score number that floats up on the HUD over the point where it was earned.
class ScoreVisualOnUI : public engine::Component {
public:
    enum class Type { Pass = 0, NearMiss = 1 };

    const char* TypeName() const override { return "ScoreVisualOnUI"; }

    engine::Ref<Corvid::TextSetter> text;
    engine::Ref<Corvid::TextSetter> subtitle;
    /// Seconds it floats.
    float life = 0.8f;
    /// How far the number moves, in UI units.
    engine::Vector2 offset{0.0f, 140.0f};
    engine::Color nearMissColor{1.0f, 0.45f, 0.2f, 1.0f};
    Type type = Type::Pass;

    /// Places it at a UI-space position (plus the local offset) and starts its float.
    void Spawn(int value, engine::Vector3 position, Type t, std::optional<engine::Vector3> localOffset = std::nullopt,
               std::optional<engine::Color> overrideColor = std::nullopt);

    /// A pop-up whose screen is hidden goes away.
    void OnDisable() override;
};

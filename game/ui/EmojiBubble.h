#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/vehicles/EmojiType.h"

namespace engine {
class SpriteRenderer;
class Transform;
} // namespace engine

class Car;

/// A bubble with an emoji that pops up over a car, follows it and goes away.
class EmojiBubble : public engine::Component {
public:
    const char* TypeName() const override { return "EmojiBubble"; }

    /// Scaled in and out.
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::SpriteRenderer> back;
    engine::Ref<engine::SpriteRenderer> emo;
    /// Seconds the bubble stays.
    float duration = 1.5f;
    engine::Ref<Car> followCar;

    void Show(Car* car, EmojiType type);

    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool shown = false;
};

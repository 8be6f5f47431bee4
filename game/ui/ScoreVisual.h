#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class TextMesh;
}

/// A score number that floats up in the world, facing the camera.
class ScoreVisual : public engine::Component {
public:
    enum class Type { Pass = 0, NearMiss = 1 };

    const char* TypeName() const override { return "ScoreVisual"; }

    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::TextMesh> subtitle;
    float life = 0.8f;
    engine::Vector3 offset{0.0f, 1.0f, 0.0f};
    Type type = Type::Pass;

    void Spawn(int value, engine::Vector3 position, Type t);

    void LateUpdate() override;
};

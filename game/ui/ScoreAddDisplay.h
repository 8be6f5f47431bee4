#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "game/ui/TextSetter.h"

namespace engine {
class Transform;
}

/// A short line that rises under the score with an increment and its reason.
class ScoreAddDisplay : public engine::Component {
public:
    const char* TypeName() const override { return "ScoreAddDisplay"; }

    engine::Ref<engine::Transform> root;
    engine::Ref<Corvid::TextSetter> text;
    engine::Ref<Corvid::TextSetter> subText;
    engine::Color normal = engine::Color::White();
    engine::Color yellow{1.0f, 0.85f, 0.1f, 1.0f};

    void Clear();
    void Show(int add, const std::string& sub, bool yellowColor);
};

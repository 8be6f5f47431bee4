#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace Corvid {

/// Breathes a transform's scale between rest and rest + `scale` once every `time` seconds.
class Pulser : public engine::Component {
public:
    const char* TypeName() const override { return "Pulser"; }

    engine::Ref<engine::Transform> target;
    engine::Vector3 scale{0.15f, 0.15f, 0.15f};
    float time = 0.8f;
    engine::Vector3 cachedScale;
    float t = 0.0f;

    /// Takes the current scale as the resting one.
    void Refresh();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Transform* Target() const { return target ? target.Get() : GetTransform(); }
};

} // namespace Corvid

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace Corvid {

/// Turns a transform about `axis` at `speed` degrees a second, in its own or world axes.
class Spinner : public engine::Component {
public:
    const char* TypeName() const override { return "Spinner"; }

    engine::Ref<engine::Transform> target;
    engine::Vector3 axis{0, 0, 1};
    float speed = 90.0f;
    engine::Space space = engine::Space::Self;
    engine::Vector3 cachedEul;

    void Refresh() { cachedEul = Target()->LocalEulerAngles(); }

    void OnEnable() override { Refresh(); }
    void Update() override;
    void OnDisable() override { Target()->SetLocalEulerAngles(cachedEul); }

private:
    engine::Transform* Target() const { return target ? target.Get() : GetTransform(); }
};

} // namespace Corvid

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace Corvid {

/// Rocks a transform about `axis` by up to `range` degrees either side.
class Tilter : public engine::Component {
public:
    const char* TypeName() const override { return "Tilter"; }

    engine::Ref<engine::Transform> target;
    engine::Vector3 axis{0, 0, 1};
    float range = 10.0f;
    /// Degrees of phase per second.
    float speed = 30.0f;
    engine::Vector3 cachedEul;
    float t = 0.0f;

    void Refresh();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Transform* Target() const { return target ? target.Get() : GetTransform(); }
};

} // namespace Corvid
